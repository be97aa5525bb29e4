#pragma once
// Registers the services components with the engine's type registry.

namespace engine {
class TypeRegistry;
}

namespace game {

void registerServicesTypes(engine::TypeRegistry& registry);

}  // namespace game
