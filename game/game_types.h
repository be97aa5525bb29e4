#pragma once
// Registers the game's component types with the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace game {

void registerGameTypes(engine::TypeRegistry& registry);

}  // namespace game
