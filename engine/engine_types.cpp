#include "engine/engine_types.h"

#include "engine/core/engine.h"

namespace engine {

void registerEngineTypes(TypeRegistry& registry) { (void)registry; }

void installEngineServices(Engine& engine) { (void)engine; }

}  // namespace engine
