/*
 * Registers the mesh renderer's two fields by name, tying each to its member.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/type_registry.h"

namespace engine::render {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color);
}

}  // namespace engine::render
