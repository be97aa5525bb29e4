/*
 * Tells the engine which component classes the game has, and returns the game's static state to
 * its starting point. The two jobs are independent: registration pairs a class with its name and
 * leaves the fields and operations to that class, while the reset calls the static clean-up
 * functions of the classes that it lists. Their lists differ, since many components keep no static
 * state that is reset here.
 */
#include "game/game_types.h"

#include "engine/core/type_registry.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_attack_event.h"
#include "game/combat/enemy_custom.h"
#include "game/combat/enemy_dragon.h"
#include "game/combat/enemy_head_grow.h"
#include "game/combat/enemy_ragdoll.h"
#include "game/combat/enemy_shielded.h"
#include "game/combat/enemy_shooter.h"
#include "game/combat/player_health.h"
#include "game/combat/screen_damage.h"
#include "game/combat/trigger_health.h"
#include "game/economy/btn_store.h"
#include "game/economy/coins.h"
#include "game/economy/daily_reward_controller.h"
#include "game/economy/load_wand.h"
#include "game/economy/not_enough_coin.h"
#include "game/economy/page_coin.h"
#include "game/economy/store_controller.h"
#include "game/level/box_obsticle.h"
#include "game/level/door_obsticle.h"
#include "game/level/fire_obsticle.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/load_levels.h"
#include "game/level/obsticles.h"
#include "game/level/pattern_unlocker_manager.h"
#include "game/level/platform_manager.h"
#include "game/level/player_controller.h"
#include "game/level/trap.h"
#include "game/level/trap_obsticle.h"
#include "game/platform/daily_reward.h"
#include "game/services/btn_page.h"
#include "game/services/first_in.h"
#include "game/services/global_object.h"
#include "game/services/helper.h"
#include "game/services/ios_panel.h"
#include "game/services/ios_quilo_callback.h"
#include "game/services/ios_sdk_manager.h"
#include "game/services/native_callback_receiver.h"
#include "game/services/pel_sdk_initialization.h"
#include "game/services/sdk_manager.h"
#include "game/spells/detect_enemy.h"
#include "game/spells/example_gesture_handler.h"
#include "game/spells/obj_destoryer.h"
#include "game/spells/pattern_extension.h"
#include "game/spells/player_experience.h"
#include "game/spells/player_spell_activator.h"
#include "game/spells/shoot_controller.h"
#include "game/spells/tutorial_manager.h"
#include "game/spells/vfx_core.h"
#include "game/ui/hide_panel.h"
#include "game/ui/panel.h"
#include "game/ui/player_settings.h"
#include "game/ui/safe_area_setter.h"

namespace game {

// One line a type: each describes its own fields and operations (its static `describe`).
void registerGameTypes(engine::TypeRegistry& registry) {
    // The name is the class name without its namespace, so VelaSDK::SDKManager is registered as
    // "SDKManager". Classes from different namespaces share one flat set of names and must not
    // have the same short name.
    registry.add<VelaSDK::SDKManager>("SDKManager");
    registry.add<VelaSDK::FirstIn>("FirstIn");
    registry.add<VelaSDK::Helper>("Helper");
    registry.add<PELSDKInitialization>("PELSDKInitialization");
    registry.add<VelaSDK::BtnPage>("BtnPage");
    registry.add<VelaSDK::IOSSDKManager>("IOSSDKManager");
    registry.add<VelaSDK::IosQuiloCallBack>("IosQuiloCallBack");
    registry.add<VelaSDK::IOSPanel>("IOSPanel");
    registry.add<GameManager>("GameManager");
    // Spelling and case follow the class exactly, lower-case first letters included.
    registry.add<platformManager>("platformManager");
    registry.add<LevelManager>("LevelManager");
    registry.add<bakeArea>("bakeArea");
    registry.add<playerController>("playerController");
    registry.add<LoadLevels>("LoadLevels");
    registry.add<MainMenu>("MainMenu");
    registry.add<obsticles>("obsticles");
    // The gesture-locked kinds are added one by one, but their common base is not:
    // CustomObsticleBase leaves kindName pure virtual and cannot be instantiated. Its fields are
    // still described, because a kind such as BoxObsticle calls describeCommon from its own
    // describe.
    registry.add<BoxObsticle>("BoxObsticle");
    registry.add<DoorObsticle>("DoorObsticle");
    registry.add<FireObsticle>("FireObsticle");
    registry.add<Trap>("Trap");
    registry.add<TrapObsticle>("TrapObsticle");
    registry.add<PatternUnlockerManager>("PatternUnlockerManager");
    registry.add<ExampleGestureHandler>("ExampleGestureHandler");
    registry.add<PatternExtension>("PatternExtension");
    registry.add<shootController>("shootController");
    registry.add<vfx_core>("vfx_core");
    registry.add<DetectEnemy>("DetectEnemy");
    registry.add<objDestoryer>("objDestoryer");
    registry.add<EnemyShielded>("EnemyShielded");
    registry.add<EnemyRagdoll>("EnemyRagdoll");
    registry.add<Enemy>("Enemy");
    registry.add<EnemyAttackEvent>("EnemyAttackEvent");
    registry.add<EnemyShooter>("EnemyShooter");
    registry.add<EnemyShooterProjectile>("EnemyShooterProjectile");
    registry.add<EnemyCustom>("EnemyCustom");
    registry.add<EnemyDragon>("EnemyDragon");
    registry.add<EnemyHeadGrow>("EnemyHeadGrow");
    registry.add<playerHealth>("playerHealth");
    registry.add<DailyReward>("DailyReward");
    registry.add<playerExperience>("playerExperience");
    registry.add<playerSpellActivator>("playerSpellActivator");
    registry.add<TutorialManager>("TutorialManager");
    registry.add<ScreenDamage>("ScreenDamage");
    registry.add<TriggerHealth>("TriggerHealth");
    registry.add<Coins>("Coins");
    registry.add<NotEnoughCoin>("NotEnoughCoin");
    registry.add<PageCoin>("PageCoin");
    registry.add<DailyRewardController>("DailyRewardController");
    // The wand offer btnDetail has no entry: it is a plain record held in the store's btns and is
    // described through a FieldList.
    registry.add<StoreController>("StoreController");
    registry.add<btnStore>("btnStore");
    registry.add<LoadWand>("LoadWand");
    registry.add<Panel>("Panel");
    registry.add<HidePanel>("HidePanel");
    registry.add<PlayerSettings>("PlayerSettings");
    registry.add<SafeAreaSetter>("SafeAreaSetter");
}

}  // namespace game

namespace game {

// Call it between runs, once the components of the previous run are gone. Clearing an event drops
// its subscribers, but a StoreController that is still enabled keeps its subscribed_ flag set and
// would hear nothing until it is disabled and enabled again.
void resetProcessState() {
    // Also clears the once flag, so the first daily reward shown in the next run re-initialises
    // its timer again.
    GameManager::ResetStatics();
    ExampleGestureHandler::ResetStatics();
    PatternExtension::ResetStatics();
    Coins::ResetStatics();
    // Covers btnDetail::UpdateStore as well, which is why the offer record has no line here. The
    // preferences are not touched, so recorded purchases stay.
    StoreController::ResetStatics();
    DailyRewardController::ResetStatics();
    VelaSDK::SDKManager::ResetForTests();
    // Reset although it is not among the registered types: what counts here is static state, not
    // being a component. A class that gains a static instance, flag or event needs its own call in
    // this function, or the old value carries over into the next run.
    VelaSDK::NativeCallbackReceiver::ResetForTests();
    VelaSDK::FirstIn::ResetForTests();
    VelaSDK::Helper::ResetForTests();
    VelaSDK::IOSSDKManager::ResetForTests();
    VelaSDK::IosQuiloCallBack::ResetForTests();
    VelaSDK::GlobalObjectRegistry::Clear();
}

}  // namespace game
