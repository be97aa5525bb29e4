/*
 * Drives a real engine through small JSON scenes to check level-number parsing, the Home button,
 * the rule that lets a platform move on, and the daily reward. Each scene test adds its text,
 * loads it, and steps at least one frame before it touches the components. Results are read from
 * component fields, stored preferences and the captured log. Some of the state is static and
 * outlives an engine, so the fixture resets it on both sides of each test.
 */
#include <gtest/gtest.h>

#include "app/setup.h"
#include "engine/path/path_follower.h"
#include "engine/ui/button.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/platform_manager.h"
#include "game/level/player_controller.h"
#include "game/platform/daily_reward.h"
#include "game/services/sdk_manager.h"

namespace {

struct Level : ::testing::Test {
    engine::Engine engine{[] {
        engine::EngineConfig config;
        config.types = app::allTypes();
        return config;
    }()};
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    Level() {
        app::installServices(engine, {});
        // The sink joins after the services are installed, so it holds only what is logged from
        // here on.
        engine.log().addSink(log);
        GameManager::ResetStatics();
        VelaSDK::SDKManager::ResetForTests();
    }
    ~Level() override {
        // Shutting down first means that whatever the objects do to the statics during teardown is
        // wiped by the resets that follow.
        engine.shutdown();
        GameManager::ResetStatics();
        VelaSDK::SDKManager::ResetForTests();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(0.1f);
    }
};

}  // namespace

// Only the first run of digits counts, so "L3vel 12" gives 3 and not 12. A run too large for an
// int is refused like a name without digits.
TEST(LevelNumber, FirstRunOfDigits) {
    struct Case {
        const char* scene;
        bool found;
        int number;
    };
    const std::vector<Case> cases = {
        {"Level 7", true, 7},   {"Level 20", true, 20}, {"Level 21", true, 21},          {"L3vel 12", true, 3},
        {"MainMenu", false, 0}, {"", false, 0},         {"Level 99999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        int n = 0;
        EXPECT_EQ(GameManager::LevelNumberOf(c.scene, n), c.found);
        // The number is compared only on success, so what a failed call leaves in n is not fixed
        // here.
        if (c.found) {
            EXPECT_EQ(n, c.number);
        }
    }
}

TEST_F(Level, HomeInASceneWithoutLevelNumberLogsAndStoresNothing) {
    engine.addSceneText("Tutorial", R"({"objects": [
        {"name": "GM", "components": [{"type": "GameManager", "btnHome": "/Home"}]},
        {"name": "Home", "components": [{"type": "Button"}]}]})");
    ASSERT_TRUE(engine.LoadSceneNow("Tutorial"));
    frames(1);
    // Stored after the first frame, so nothing the scene does at its start can have removed the
    // key before the click.
    engine.prefs().SetInt("tapToPlay", 1);
    ASSERT_TRUE(engine.Find("/Home")->GetComponent<engine::ui::Button>()->Click());
    frames(1);
    EXPECT_TRUE(
        log->contains("GameManager: the scene name \"Tutorial\" holds no level number", engine::LogLevel::Error))
        << ::testing::PrintToString(log->texts());
    EXPECT_FALSE(engine.prefs().HasKey("saveLeveL"));
    EXPECT_TRUE(engine.prefs().HasKey("tapToPlay"));  // the handler stopped before deleting it
    EXPECT_EQ(engine.activeSceneName(), "Tutorial");
}

TEST_F(Level, PlatformResumesOnlyWhenItsLastEntryIsGone) {
    // The platform names no obstacle container, so it has to clear on its two enemies and one
    // pattern obstacle alone.
    engine.addSceneText("P", R"({"objects": [
        {"name": "GM", "components": [{"type": "GameManager", "player": "/Player"}]},
        {"name": "Player", "components": [{"type": "playerController"}, {"type": "PathFollower"}]},
        {"name": "Level", "components": [{"type": "LevelManager"}], "children": [
          {"name": "Platform", "components": [{"type": "platformManager", "enemies": "/Level/Platform/Enemies",
                                               "PatternSpecifice": "/Level/Platform/Patterns"}],
           "children": [{"name": "Enemies", "children": [{"name": "E1"}, {"name": "E2", "active": false}]},
                        {"name": "Patterns", "children": [{"name": "Box"}]}]}]}]})");
    ASSERT_TRUE(engine.LoadSceneNow("P"));
    frames(2);
    auto* p = engine.FindFirst<platformManager>();
    auto* follower = engine.FindFirst<engine::PathFollower>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->remaingEnemies, 2);  // the inactive child counts too
    EXPECT_EQ(p->remaingPatternObsticles, 1);
    // Cleared by hand, so a later true can only come from the platform.
    follower->follow = false;
    p->RemoveEnemies(*engine.Find("/Level/Platform/Enemies/E1"));
    // E2 is inactive, so the lookup needs the second argument to find it. The enemy count is now
    // 0, but the pattern obstacle still holds the platform back.
    p->RemoveEnemies(*engine.Find("/Level/Platform/Enemies/E2", true));
    EXPECT_EQ(p->remaingEnemies, 0);
    EXPECT_FALSE(follower->follow);
    EXPECT_FALSE(p->moveNext);
    p->RemovePatternObsticle(*engine.Find("/Level/Platform/Patterns/Box"));
    EXPECT_TRUE(p->moveNext);
    EXPECT_TRUE(follower->follow);  // in the same frame
    // A second report on a cleared platform walks on again.
    follower->follow = false;
    p->RemoveEnemies(*engine.Find("/Level/Platform/Enemies/E1"));
    EXPECT_TRUE(follower->follow);
}

// The first claim pays 50 and the second, on the same day, pays nothing. The next day's claim adds
// 60, which makes 110.
TEST_F(Level, DailyRewardClaimsOncePerDayAndReinitialisesOncePerProcess) {
    // The day is a plain number from a replaceable function, so the test moves the calendar by
    // returning 20001 instead of 20000.
    DailyReward::today = [] { return 20000; };
    engine.addSceneText("L", R"({"objects": [
        {"name": "GM", "components": [{"type": "GameManager"}]},
        {"name": "Daily", "components": [{"type": "DailyReward"}], "children": [{"name": "Panel", "active": false}]}]})");
    ASSERT_TRUE(engine.LoadSceneNow("L"));
    frames(1);
    auto* gm = GameManager::instance.get();
    auto* daily = engine.FindFirst<DailyReward>(true);
    gm->ShowDailyReward();
    // Without the second argument the lookup skips inactive objects, so finding the panel means it
    // is shown, and not finding it at the end means it is closed.
    EXPECT_TRUE(engine.Find("/Daily/Panel"));
    EXPECT_TRUE(GameManager::once);
    EXPECT_TRUE(daily->CanClaim());
    daily->Claim();
    daily->Claim();
    EXPECT_EQ(engine.prefs().GetInt("Coins"), 50);
    EXPECT_FALSE(daily->CanClaim());
    DailyReward::today = [] { return 20001; };
    gm->ShowDailyReward();  // the timer is not re-initialised a second time in this process
    EXPECT_FALSE(daily->CanClaim());
    daily->ReinitializeTimer();
    EXPECT_TRUE(daily->CanClaim());
    daily->Claim();
    EXPECT_EQ(engine.prefs().GetInt("Coins"), 110);  // day two of the streak
    daily->ClosePanel();
    EXPECT_FALSE(engine.Find("/Daily/Panel"));
}
