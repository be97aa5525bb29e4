#include "game/game_types.h"

#include "engine/core/type_registry.h"
#include "game/level/level_types.h"
#include "game/services/services_types.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& registry) {
    registerServicesTypes(registry);
    registerLevelTypes(registry);
}

}  // namespace game
