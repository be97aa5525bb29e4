#include "game/game_types.h"

#include "engine/core/type_registry.h"
#include "game/level/game_manager.h"
#include "game/level/level_types.h"
#include "game/services/native_callback_receiver.h"
#include "game/services/sdk_manager.h"
#include "game/services/services_types.h"

namespace game {

void registerGameTypes(engine::TypeRegistry& registry) {
    registerServicesTypes(registry);
    registerLevelTypes(registry);
}

}  // namespace game

namespace game {

void resetProcessState() {
    GameManager::ResetStatics();
    VelaSDK::SDKManager::ResetForTests();
    VelaSDK::NativeCallbackReceiver::ResetForTests();
}

}  // namespace game
