#pragma once
// Registers the game's component types with the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace game {

void registerGameTypes(engine::TypeRegistry& registry);

// Clears the game's process-wide state (the game manager instance, the static events, the services
// facade and its back-end), so an in-process run starts as a new process would.
void resetProcessState();

}  // namespace game
