/*
 * Drives the player's health through hits, failure and revival, and watches the slider, the damage
 * flash, the manager's flags, the log and the advert requests. Hits come in two forms: an
 * immediate call, which respects the pause, and a delayed routine run by another component, which
 * respects StopDamaging instead. Failure switches casting and the game interface off and raises
 * the panel, and a revive undoes all of that. The scripted back-end is installed before the first
 * frame so that adverts are recorded from the start.
 */
#include "game/combat/player_health.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/services/sdk_manager.h"
#include "game/spells/pattern_extension.h"
#include "game/spells/shoot_controller.h"
#include "tests/game/combat/combat_fixture.h"
#include "tests/game/services/scripted_back_end.h"

namespace {

// The player of the combat fixture with the shooter on it and the selector on its hands, and a
// back-end that records the adverts asked for.
class PlayerHealth : public game_test::CombatFixture {
protected:
    PlayerHealth() {
        auto backEnd = std::make_unique<test::ScriptedBackEnd>();
        // The raw pointer is taken before the move: the SDK manager owns the back-end from the
        // next line on, and the fixture only reads its calls.
        sdk = backEnd.get();
        VelaSDK::SDKManager::ResetForTests(std::move(backEnd));
        shooter = &player->AddComponent<shootController>();
        selector = &object("Hands", player).AddComponent<PatternExtension>();
        frames(1);
    }
    // The SDK manager is reached through static calls and outlives the fixture, so the scripted
    // back-end is dropped here before another test runs.
    ~PlayerHealth() override { VelaSDK::SDKManager::ResetForTests(); }

    // The quarter second after a hit is long enough for the bar to settle, so a test may read the
    // slider right after the loop.
    void hits(int n, float damage = 10) {
        for (int i = 0; i < n; ++i) {
            health->TakeDamge(damage);
            seconds(0.25f);
        }
    }
    [[nodiscard]] bool flashOn() { return health->DamageEffect->GetComponent<engine::Animator>()->GetBool("Damage"); }
    [[nodiscard]] glm::vec4 fill() {
        return health->sld_Power->object().child("Background/Fill Area/Fill")->GetComponent<engine::ui::Image>()->color;
    }
    [[nodiscard]] long adverts() const { return std::count(sdk->calls.begin(), sdk->calls.end(), "ShowInters"); }
    [[nodiscard]] bool failedState() {
        return manager->LevelFailed && gameOver->activeSelf() && !shooter->enabled() && !selector->enabled() &&
               !manager->gamePlayerUI->activeSelf() && !manager->gameUI->activeSelf();
    }

    test::ScriptedBackEnd* sdk = nullptr;
    shootController* shooter = nullptr;
    PatternExtension* selector = nullptr;
};

TEST_F(PlayerHealth, TenHitsLeaveZeroAndTheEleventhFailsTheLevel) {
    // Ten hits of 10 take 100 to exactly 0, which does not count as failure yet.
    hits(10);
    EXPECT_FLOAT_EQ(playerHealthLeft(), 0);
    EXPECT_FALSE(manager->LevelFailed);
    EXPECT_FALSE(gameOver->activeSelf());
    EXPECT_FLOAT_EQ(health->sld_Power->value(), 0);
    EXPECT_EQ(fill(), glm::vec4(1, 0, 0, 1));

    hits(1);
    EXPECT_TRUE(failedState());
    EXPECT_EQ(loggedCount("Player Deid"), 1);
    EXPECT_EQ(adverts(), 1);

    // Hits still land while the panel is up, but the level fails once: one advert, one report.
    hits(2);
    // 100 - 13 * 10 = -30: health is not held at zero.
    EXPECT_FLOAT_EQ(playerHealthLeft(), -30);
    EXPECT_TRUE(failedState());
    EXPECT_EQ(loggedCount("Player Deid"), 1);
    EXPECT_EQ(adverts(), 1);

    // After a revive the next failure runs in full again.
    revive->onClick.Invoke(revive->object());
    hits(11);
    EXPECT_TRUE(failedState());
    EXPECT_EQ(loggedCount("Player Deid"), 2);
    EXPECT_EQ(adverts(), 2);
}

TEST_F(PlayerHealth, HitWhilePausedChangesNothing) {
    manager->LevelPaused = true;
    health->TakeDamge(10);
    frames(2);
    // The pause drops the hit whole: no health is lost, the bar stays and no flash starts.
    EXPECT_FLOAT_EQ(playerHealthLeft(), 100);
    EXPECT_FLOAT_EQ(health->sld_Power->value(), 100);
    EXPECT_FALSE(flashOn());

    manager->LevelPaused = false;
    health->TakeDamge(10);
    frames(1);
    EXPECT_FLOAT_EQ(playerHealthLeft(), 90);
    EXPECT_TRUE(flashOn());
}

TEST_F(PlayerHealth, ReviveButtonRestoresHealthBarInterfaceAndCasting) {
    hits(11, 10);
    ASSERT_TRUE(failedState());
    revive->onClick.Invoke(revive->object());
    // No frame has run since the click, so the revive sets the bar and its colour directly,
    // without a tween.
    EXPECT_FLOAT_EQ(playerHealthLeft(), 100);
    EXPECT_FLOAT_EQ(health->sld_Power->value(), 100);
    EXPECT_EQ(fill(), glm::vec4(0, 1, 0, 1));
    EXPECT_FALSE(manager->LevelFailed);
    EXPECT_FALSE(gameOver->activeSelf());
    EXPECT_TRUE(manager->gamePlayerUI->activeSelf());
    EXPECT_TRUE(manager->gameUI->activeSelf());
    EXPECT_TRUE(shooter->enabled());
    EXPECT_TRUE(selector->enabled());
    EXPECT_TRUE(logged("Player Revive"));

    // The debug switch does the same, once.
    hits(11, 10);
    // The switch is read during a frame and clears itself. The log count of 2 is one revive from
    // the button and one from the switch.
    health->debugRevive = true;
    frames(1);
    EXPECT_FALSE(health->debugRevive);
    EXPECT_FALSE(manager->LevelFailed);
    EXPECT_EQ(loggedCount("Player Revive"), 2);
}

TEST_F(PlayerHealth, TwoHitsFlashOffThreeTenthsAfterTheFirst) {
    health->TakeDamge(10);
    frames(1);
    EXPECT_TRUE(flashOn());
    seconds(0.1f);
    health->TakeDamge(10);
    // About 0.27 s after the first hit the flash is on, and at 0.37 s it is off. Had the second
    // hit restarted the 0.3 s, it would last until about 0.42 s.
    seconds(0.15f);
    EXPECT_TRUE(flashOn());
    seconds(0.1f);  // 0.3 s after the first hit
    EXPECT_FALSE(flashOn());
    seconds(0.1f);
    EXPECT_FALSE(flashOn());
    EXPECT_FLOAT_EQ(playerHealthLeft(), 80);
}

TEST_F(PlayerHealth, DelayedHitsAreDroppedWhileDamageIsStopped) {
    struct Sender : engine::Component {};
    auto& sender = object("Sender").AddComponent<Sender>();
    health->StopDamaging();
    sender.StartRoutine(health->TakeDamge(30, 0.2f));
    health->TakeDamge(10);  // the immediate form still hurts
    seconds(0.5f);
    // 100 - 10 = 90: the delayed 30 is gone for good, not held back until ResumeDamaging.
    EXPECT_FLOAT_EQ(playerHealthLeft(), 90);

    health->ResumeDamaging();
    sender.StartRoutine(health->TakeDamge(30, 0.2f));
    seconds(0.5f);                // past the first flash's end
    manager->LevelPaused = true;  // the delayed form does not look at the pause either
    sender.StartRoutine(health->TakeDamge(30, 0.2f));
    seconds(0.3f);
    EXPECT_FLOAT_EQ(playerHealthLeft(), 30);
    // Only 0.1 s after the last hit landed, well inside a flash's 0.3 s, so that delayed hit
    // raised none. Both delayed hits counted: 90 - 30 - 30 = 30.
    EXPECT_FALSE(flashOn());
}

TEST_F(PlayerHealth, DebugSwitchHitsWithTheRecordsRate) {
    health->healthSystem.damageRate = 25;
    health->debugReduceHealth = true;
    // Two frames but one hit, 100 - 25 = 75, because the switch is cleared when it is used.
    frames(2);
    EXPECT_FALSE(health->debugReduceHealth);
    EXPECT_FLOAT_EQ(playerHealthLeft(), 75);
}

TEST_F(PlayerHealth, PanelButtonsOutlivingThePlayerDoNothing) {
    auto& panelButton = object("Panel Revive").AddComponent<engine::ui::Button>();
    auto& other = object("Other Player");
    auto& h = other.AddComponent<playerHealth>();
    h.btnRevive = panelButton.ref<engine::ui::Button>();
    // The component needs a frame to start before it is destroyed; its button sits on another
    // object and can still be clicked afterwards.
    frames(1);
    engine.DestroyImmediate(other);
    panelButton.onClick.Invoke(panelButton.object());
    EXPECT_FALSE(logged("Player Revive"));
}

}  // namespace
