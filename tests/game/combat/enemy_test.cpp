/*
 * Follows a walking enemy through its whole cycle: wake-up, walk, stop, repeated attacks, hits and
 * death. The manager's flags and the player's position drive it; the results are read from the
 * navigation agent, the model's animation state, the player's health and the ragdoll. Distance
 * decides much of the behaviour: within 18 it wakes, within 8 it stands and attacks, and beyond 5
 * an immediate hit plays "hit" and moves the bar more slowly. Enemies built without an agent keep
 * their place, which holds the distance fixed where a test depends on it.
 */
#include "game/combat/enemy.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/collider.h"
#include "tests/game/combat/combat_fixture.h"

namespace {

// Runs an enemy's delayed hit as a routine of another component, as the shooter does.
struct Sender : engine::Component {
    void send(IEnemy& enemy, float damage, float delay) { StartRoutine(enemy.TakeDamge(damage, delay)); }
};

class Walker : public game_test::CombatFixture {
protected:
    // Measured from the transforms, independently of the distance the enemy keeps in
    // RemaingPlayerdistance.
    float distanceToPlayer(Enemy& e) { return glm::distance(e.transform().position(), player->transform().position()); }
    // Null when the enemy was built without an agent or has lost it by dying.
    engine::NavAgent* agent(Enemy& e) { return e.GetComponent<engine::NavAgent>(); }
    std::string state(Enemy& e) { return modelOf(e).currentStateName(); }

    Sender& sender = object("Sender").AddComponent<Sender>();
};

TEST_F(Walker, WalksUpStopsAtEightAndAttacksEveryThreeSeconds) {
    auto& e = walker("Enemy", {0, 0, 15});
    frames(2);
    // Twice the delay between wake-up and walk, so an enemy that ignored the level flag would have
    // moved by now.
    seconds(2);
    EXPECT_FLOAT_EQ(e.transform().position().z, 15);  // nothing before the level starts
    manager->LevelStarted = true;

    // The walk starts a second after the wake-up, towards where the player stands then.
    EXPECT_NEAR(until([&] { return agent(e)->hasPath(); }), 1.0f, 0.05f);
    frames(1);
    EXPECT_EQ(state(e), "walk");
    until([&] { return e.RemaingPlayerdistance <= Enemy::kAttackDistance; });
    frames(2);
    // Kept for the exact comparison at the end: the enemy must not drift at all while attacking.
    const glm::vec3 stoodAt = e.transform().position();
    EXPECT_TRUE(agent(e)->isStopped);
    EXPECT_EQ(state(e), "idle");
    EXPECT_GT(distanceToPlayer(e), 7.0f);

    // Two seconds later "attack"; its impact costs the player 10, then again 3 s after each impact.
    EXPECT_NEAR(until([&] { return state(e) == "attack"; }), 2.0f, 0.05f);
    const float impact = until([&] { return playerHealthLeft() < 100; });
    EXPECT_NEAR(impact, game_test::kImpact, 0.05f);
    EXPECT_FLOAT_EQ(playerHealthLeft(), 90);
    EXPECT_EQ(loggedCount("Shooted By Enemy"), 1);
    // The wait counts from impact to the next trigger, so impacts lie 3 + 0.5 = 3.5 s apart.
    EXPECT_NEAR(until([&] { return playerHealthLeft() < 90; }), Enemy::kReAttackSeconds + game_test::kImpact, 0.05f);
    EXPECT_FLOAT_EQ(playerHealthLeft(), 80);
    EXPECT_EQ(e.transform().position(), stoodAt);
}

TEST_F(Walker, WakesOnlyOnceThePlayerIsWithinEighteen) {
    auto& e = walker("Enemy", {0, 0, 30});
    manager->LevelStarted = true;
    seconds(3);
    EXPECT_FALSE(agent(e)->hasPath());
    EXPECT_GT(e.RemaingPlayerdistance, Enemy::kWakeDistance);
    // Pausing before the wake-up has no effect on it.
    manager->LevelPaused = true;
    seconds(0.5f);
    EXPECT_FALSE(agent(e)->isStopped);
    manager->LevelPaused = false;

    // 30 - 13 = 17, inside the wake distance of 18.
    player->transform().setPosition({0, 0, 13});
    EXPECT_NEAR(until([&] { return agent(e)->hasPath(); }), 1.0f, 0.05f);
}

TEST_F(Walker, AlreadyWithinEightSkipsTheWalk) {
    auto& e = walker("Enemy", {0, 0, 6});
    manager->LevelStarted = true;
    frames(2);
    EXPECT_TRUE(agent(e)->isStopped);
    EXPECT_EQ(state(e), "idle");
    // "MoveTowardsPlayer" still comes a second later: "walk" and a destination, but no steps.
    seconds(1);
    EXPECT_EQ(state(e), "walk");
    EXPECT_TRUE(agent(e)->hasPath());
    EXPECT_TRUE(agent(e)->isStopped);
    // The first attack is 2 s after the first measure.
    EXPECT_NEAR(until([&] { return state(e) == "attack"; }), 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(e.transform().position().z, 6);
}

TEST_F(Walker, PauseStopsTheWalkAndResumingRestartsIt) {
    // Inside the wake distance of 18, with 9 to walk before the attack distance.
    auto& e = walker("Enemy", {0, 0, 17});
    manager->LevelStarted = true;
    until([&] { return state(e) == "walk"; });
    // At a speed of 4 this covers at most 2, so the enemy is still about 15 away and the pause,
    // not its arrival, is what stops it.
    seconds(0.5f);
    manager->LevelPaused = true;
    frames(2);
    EXPECT_TRUE(agent(e)->isStopped);
    EXPECT_EQ(state(e), "idle");
    const glm::vec3 pausedAt = e.transform().position();
    seconds(1);
    EXPECT_EQ(e.transform().position(), pausedAt);

    manager->LevelPaused = false;
    frames(2);
    EXPECT_FALSE(agent(e)->isStopped);
    EXPECT_EQ(state(e), "walk");
    // The pause is over, so the next stop comes from reaching the player.
    until([&] { return agent(e)->isStopped; });
    EXPECT_LE(distanceToPlayer(e), Enemy::kAttackDistance);
}

TEST_F(Walker, WithoutAnAgentItAttacksOnlyWhereItStands) {
    // Awake at 12 but outside the attack distance, and with no agent to close the gap.
    auto& far = walker("Far", {0, 0, 12}, false);
    // The distance is sqrt(4 + 25), about 5.4, so it can attack from where it stands.
    auto& near = walker("Near", {2, 0, 5}, false);
    manager->LevelStarted = true;
    // Ends between the near enemy's impacts at 2.5 s and 6 s, so exactly one has landed.
    seconds(5.5f);
    EXPECT_FLOAT_EQ(far.transform().position().z, 12);
    EXPECT_NE(state(far), "attack");
    EXPECT_FLOAT_EQ(playerHealthLeft(), 90);  // the near one's first impact at 2.5 s, the next at 6 s
    EXPECT_EQ(loggedCount("Shooted By Enemy"), 1);
    (void)near;
}

TEST_F(Walker, HitsPlayHitAndMoveTheBarByDistance) {
    struct Case {
        const char* name;
        glm::vec3 at;
        bool delayed;
        bool playsHit;
        float barSeconds;  // after the hit lands
    };
    // Exactly 5 still counts as near. The delayed form plays "hit" at any of these distances' near
    // end too, but moves the bar at the near speed.
    const std::vector<Case> cases = {
        {"far", {0, 0, 5.5f}, false, true, 0.4f},
        {"at five", {0, 0, 5}, false, false, 0.2f},
        {"near", {0, 0, 3}, false, false, 0.2f},
        {"delayed near", {0, 0, 3}, true, true, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built without an agent, so the distance under test cannot change.
        auto& e = walker(c.name, c.at, false);
        frames(1);
        auto& bar = *e.sld_Power;
        if (c.delayed) {
            sender.send(e, 30, 0.5f);
            frames(1);
            EXPECT_EQ(state(e), "hit");  // at once, before the wait
            EXPECT_FLOAT_EQ(e.healthSystem.currentHealth, 100);
            seconds(0.5f);
        } else {
            e.TakeDamge(30);
            frames(1);
            EXPECT_EQ(state(e), c.playsHit ? "hit" : "idle");
        }
        EXPECT_FLOAT_EQ(e.healthSystem.currentHealth, 70);
        // Looks 0.1 s before the bar should arrive and again just after. For the far case that is
        // about 0.3 s and 0.42 s, which tells a 0.4 s tween from a 0.2 s one.
        seconds(c.barSeconds - 0.1f);
        EXPECT_GT(bar.value(), 70.5f);
        seconds(0.12f);
        EXPECT_FLOAT_EQ(bar.value(), 70);
        // Removed at once, so the next case does not share the scene with this enemy.
        engine.DestroyImmediate(e.object());
    }
}

TEST_F(Walker, DiesBelowZeroInOrderAndIsRemovedFiveSecondsLater) {
    auto& e = walker("Enemy", {0, 0, 3});
    frames(1);
    ASSERT_EQ(p.manager->remaingEnemies, 1);
    e.TakeDamge(100);
    seconds(0.3f);
    EXPECT_FALSE(released(e));  // exactly 0 lives
    // This hit takes health to -1 and the next to -2; both come before the first tween has ended,
    // so neither is stopped by the death.
    e.TakeDamge(1);
    e.TakeDamge(1);  // a second bar tween, ending with the first
    frames(13);
    EXPECT_TRUE(released(e));
    EXPECT_EQ(p.manager->remaingEnemies, 0);
    EXPECT_FALSE(e.GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(modelOf(e).enabled());
    frames(1);
    // Looked up a frame after the death, when the agent has been removed from the enemy.
    EXPECT_EQ(agent(e), nullptr);
    // Each bar tween's end runs the death again; the first removal still stands.
    EXPECT_EQ(loggedCount("Enemy Deid"), 2);
    auto gone = e.object().ref();
    // Together with the next wait this brackets the removal, five seconds after the first death; a
    // restart by the second death is not what is tested, as the two fall together.
    seconds(4.7f);
    EXPECT_TRUE(gone);
    seconds(0.3f);
    EXPECT_FALSE(gone);
}

TEST_F(Walker, CustomSpellEnemyDiesOnlyToItsFigure) {
    auto& plain = walker("Plain", {3, 0, 3});
    EXPECT_FALSE(plain.CustomSpellImage->activeSelf());
    auto& e = walker("Custom", {0, 0, 3}, true, 100, true);
    EXPECT_TRUE(e.CustomSpellImage->activeSelf());
    frames(1);
    // 100 - 500 = -400, yet the enemy is not released.
    e.TakeDamge(500);
    seconds(0.3f);
    EXPECT_LT(e.healthSystem.currentHealth, 0);
    EXPECT_TRUE(logged("you are using Custom Spell for this enemy"));
    EXPECT_FALSE(released(e));

    auto& full = walker("Full", {-3, 0, 3}, true, 100, true);
    frames(1);
    full.DeathBySpell();
    EXPECT_TRUE(released(full));
    EXPECT_FALSE(full.CustomSpellImage->activeSelf());
    // The spell kills without touching health, so the record still reads full.
    EXPECT_FLOAT_EQ(full.healthSystem.currentHealth, 100);
}

TEST_F(Walker, LevelFailedFreezesAGolemWhileOthersAttackOn) {
    // The two enemies differ only in name and side. Each stands sqrt(4 + 36), about 6.3, from the
    // player, so both attack without walking.
    auto& golem = walker("Stone Golem", {-2, 0, 6}, false);
    auto& orc = walker("Orc", {2, 0, 6}, false);
    health->healthSystem.totalHealth = 1000;
    manager->LevelStarted = true;
    // One attack from each, so both cycles are running when the level fails.
    until([&] { return loggedCount("Shooted By Enemy") == 2; });
    manager->LevelFailed = true;
    frames(2);
    EXPECT_FALSE(modelOf(golem).enabled());
    EXPECT_EQ(state(orc), "idle");
    const float before = playerHealthLeft();
    // Long enough for one impact of a 3.5 s cycle but not for two. Had the golem attacked as well,
    // the player would have lost 20.
    seconds(4);
    EXPECT_FLOAT_EQ(playerHealthLeft(), before - 10);  // the orc's cycle only
    EXPECT_EQ(state(golem), "idle");

    // A revive does not wake the golem: the failure watch runs once.
    manager->LevelFailed = false;
    // Longer than a whole attack cycle, so a golem that woke late would be seen.
    seconds(4);
    EXPECT_FALSE(modelOf(golem).enabled());
}

TEST_F(Walker, DebugSwitchesActOnceAndClear) {
    auto& e = walker("Enemy", {0, 0, 12});
    e.healthSystem.damageRate = 15;
    e.debugReduceHealth = true;
    e.debugMoveToPlayer = true;
    // The second frame would take health to 70 if the damage switch stayed set.
    frames(2);
    EXPECT_FALSE(e.debugReduceHealth);
    EXPECT_FALSE(e.debugMoveToPlayer);
    EXPECT_FLOAT_EQ(e.healthSystem.currentHealth, 85);
    EXPECT_TRUE(agent(e)->hasPath());  // before the level has even started
}

}  // namespace
