#pragma once
// The triangles of the built-in meshes: positions and normals, counter-clockwise from outside.

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/mesh_renderer.h"

namespace engine::render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

[[nodiscard]] std::vector<MeshVertex> buildMesh(MeshKind kind);

}  // namespace engine::render
