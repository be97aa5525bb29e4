#pragma once
// One place that registers every engine component type and installs the engine services.

namespace engine {

class Engine;
class TypeRegistry;

void registerEngineTypes(TypeRegistry& registry);
void installEngineServices(Engine& engine);

}  // namespace engine
