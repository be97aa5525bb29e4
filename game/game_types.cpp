#include "game/game_types.h"

#include "engine/core/type_registry.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
