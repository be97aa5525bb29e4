#pragma once
// The built-in meshes, indexed: shared vertices (positions and normals) and triangles of three
// indices each, counter-clockwise from outside. Round bodies share a vertex between the faces
// around it, so each is shaded once; flat faces keep vertices of their own for their normals.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/mesh_renderer.h"

namespace engine::render {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // three per triangle
    [[nodiscard]] size_t triangles() const { return indices.size() / 3; }
};

[[nodiscard]] MeshData buildMesh(MeshKind kind);

}  // namespace engine::render
