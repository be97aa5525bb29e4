/*
 * One function gives the type registry the level components, pairing a string name with each type
 * and with the fields and operations it exposes. The strings are separate from the C++
 * identifiers, so renaming a member leaves the registered name as it was, odd spellings included.
 * Private references that a component finds for itself while running, such as the walker's path
 * follower, are left out here, although playerController::describe lists that one.
 */
#include "game/level/level_types.h"

#include "engine/core/type_registry.h"
#include "engine/path/spline_path.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/load_levels.h"
#include "game/level/obsticles.h"
#include "game/level/platform_manager.h"
#include "game/level/player_controller.h"
#include "game/platform/daily_reward.h"

namespace game {

void registerLevelTypes(engine::TypeRegistry& r) {
    // The walker and the level object read several of these references at run time. The walker
    // skips an empty button, book, fx or UI reference, while a missing player makes LevelManager
    // log an error and a missing level object leaves the walker without a path.
    r.add<GameManager>("GameManager")
        .field("levelManager", &GameManager::levelManager)
        .field("player", &GameManager::player)
        .field("btn_tapToPlay", &GameManager::btn_tapToPlay)
        .field("gamePlayerUI", &GameManager::gamePlayerUI)
        .field("gameUI", &GameManager::gameUI)
        .field("btnHome", &GameManager::btnHome)
        .field("OnTapActivateObject", &GameManager::OnTapActivateObject)
        .field("OnTapDeActivateObject", &GameManager::OnTapDeActivateObject)
        .field("GameWin", &GameManager::GameWin)
        .field("btnNext", &GameManager::btnNext)
        .field("btnMainMenu", &GameManager::btnMainMenu)
        .field("LevelPaused", &GameManager::LevelPaused)
        .field("LevelStarted", &GameManager::LevelStarted)
        .field("LevelFailed", &GameManager::LevelFailed)
        .field("LevelComplete", &GameManager::LevelComplete)
        .field("vibrationAmplify", &GameManager::vibrationAmplify)
        .field("vibrationSeconds", &GameManager::vibrationSeconds)
        .field("book", &GameManager::book)
        .field("fx", &GameManager::fx)
        .op("TapToPlay", &GameManager::TapToPlay)
        .op("LevelCompleteEvent", &GameManager::LevelCompleteEvent)
        .op("ShowBanner", &GameManager::ShowBanner)
        .op("ShowInters", &GameManager::ShowInters)
        .op("ShowInters_GameEnd", &GameManager::ShowInters_GameEnd)
        .op("ShowBigNative", &GameManager::ShowBigNative)
        .op("HideBigNative", &GameManager::HideBigNative)
        .op("VibrateMobile", &GameManager::VibrateMobile)
        .op("VibrateMobileOff", &GameManager::VibrateMobileOff)
        .op("VibrateMobileOn", &GameManager::VibrateMobileOn)
        .op("MusicOn", &GameManager::MusicOn)
        .op("MusicOff", &GameManager::MusicOff)
        .op("ShowDailyReward", &GameManager::ShowDailyReward);

    // The three counters are exposed, but platformManager::Start overwrites them from the list
    // sizes, so a preset value does not last. Entries preset in a list do: one preset enemy plus
    // two children of the container makes remaingEnemies 3.
    r.add<platformManager>("platformManager")
        .field("moveNext", &platformManager::moveNext)
        .field("remaingObsticles", &platformManager::remaingObsticles)
        .field("obsticles", &platformManager::obsticles)
        .field("listObsticle", &platformManager::listObsticle)
        .field("remaingPatternObsticles", &platformManager::remaingPatternObsticles)
        .field("PatternSpecifice", &platformManager::PatternSpecifice)
        .field("listPatternObsticle", &platformManager::listPatternObsticle)
        .field("remaingEnemies", &platformManager::remaingEnemies)
        .field("enemies", &platformManager::enemies)
        .field("listEnemy", &platformManager::listEnemy)
        .field("bakerFloorArea", &platformManager::bakerFloorArea);

    // The game manager and the walker are private and looked up by LevelManager::Start, so they
    // are not offered here.
    r.add<LevelManager>("LevelManager")
        .field("computer", &LevelManager::computer)
        .field("platformManagers", &LevelManager::platformManagers);

    // With floorStartUp left false, the operation is what triggers the build.
    r.add<bakeArea>("bakeArea")
        .field("floorStartUp", &bakeArea::floorStartUp)
        .field("isBakeArea", &bakeArea::isBakeArea)
        .op("BakeFloorArea", &bakeArea::BakeFloorArea);

    // JumpPlayer passes the string jumpDown to Invoke, so a change to the operation's name has to
    // be matched there.
    r.add<playerController>("playerController")
        .field("DebugMoveAgain", &playerController::DebugMoveAgain)
        .field("DebugJumpUp", &playerController::DebugJumpUp)
        .field("jumpdownTiming", &playerController::jumpdownTiming)
        .op("movePlayer", &playerController::movePlayer)
        .op("StopPlayer", &playerController::StopPlayer)
        .op("jumpDown", &playerController::jumpDown);

    r.add<LoadLevels>("LoadLevels")
        .field("NotOnStart", &LoadLevels::NotOnStart)
        .op("FunLoadLevel", &LoadLevels::FunLoadLevel)
        .op("FunLoadMainMenu", &LoadLevels::FunLoadMainMenu);
    // The class has no members of its own, so the name is the whole registration.
    r.add<MainMenu>("MainMenu");

    // Setting applyDebugForce acts as a one-shot trigger: the next Update pushes the obstacle and
    // clears the flag.
    r.add<obsticles>("obsticles")
        .field("applyDebugForce", &obsticles::applyDebugForce)
        .field("system", &obsticles::system)
        .op("ApplyRandomForce", &obsticles::ApplyRandomForce);

    r.add<DailyReward>("DailyReward")
        .field("rewards", &DailyReward::rewards)
        .field("claimButton", &DailyReward::claimButton)
        .field("claimExtensionButton", &DailyReward::claimExtensionButton)
        .field("closeButton", &DailyReward::closeButton)
        .field("rewardText", &DailyReward::rewardText)
        .op("ReinitializeTimer", &DailyReward::ReinitializeTimer)
        .op("ShowPanel", &DailyReward::ShowPanel)
        .op("ClosePanel", &DailyReward::ClosePanel)
        .op("Claim", &DailyReward::Claim);
}

}  // namespace game
