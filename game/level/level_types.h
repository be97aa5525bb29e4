#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
// Registers the level-flow components: game manager, platforms, walker, launcher, obstacles.
void registerLevelTypes(engine::TypeRegistry& registry);
}  // namespace game
