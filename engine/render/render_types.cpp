/*
 * Registers MeshRenderer with the type registry under its own name, exposing its mesh and color
 * fields.
 */
#include "engine/render/render_types.h"

#include "engine/core/type_registry.h"
#include "engine/render/mesh_renderer.h"

namespace engine::render {

void registerRenderTypes(TypeRegistry& r) {
    r.add<MeshRenderer>("MeshRenderer").field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color);
}

}  // namespace engine::render
