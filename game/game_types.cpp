#include "game/game_types.h"

#include "engine/core/type_registry.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/load_levels.h"
#include "game/level/obsticles.h"
#include "game/level/platform_manager.h"
#include "game/level/player_controller.h"
#include "game/platform/daily_reward.h"
#include "game/services/native_callback_receiver.h"
#include "game/services/sdk_manager.h"

namespace game {

// One line a type: each describes its own fields and operations (its static `describe`).
void registerGameTypes(engine::TypeRegistry& registry) {
    registry.add<VelaSDK::SDKManager>("SDKManager");
    registry.add<GameManager>("GameManager");
    registry.add<platformManager>("platformManager");
    registry.add<LevelManager>("LevelManager");
    registry.add<bakeArea>("bakeArea");
    registry.add<playerController>("playerController");
    registry.add<LoadLevels>("LoadLevels");
    registry.add<MainMenu>("MainMenu");
    registry.add<obsticles>("obsticles");
    registry.add<DailyReward>("DailyReward");
}

}  // namespace game

namespace game {

void resetProcessState() {
    GameManager::ResetStatics();
    VelaSDK::SDKManager::ResetForTests();
    VelaSDK::NativeCallbackReceiver::ResetForTests();
}

}  // namespace game
