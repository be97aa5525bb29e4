#pragma once
// Registers the renderer's component types: MeshRenderer (mesh, color).

namespace engine {
class TypeRegistry;
}

namespace engine::render {

void registerRenderTypes(TypeRegistry& registry);

}  // namespace engine::render
