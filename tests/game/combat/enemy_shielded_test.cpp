/*
 * Puts a shielded enemy through immediate hits, delayed hits and the spell death, then steps the
 * simulation to see what each leaves behind. The fixture builds the enemy under the platform's
 * container, and the checks read three places: the shield object, the health record and the
 * ragdoll's release flag. Delayed hits run on a separate sender component. Health changes as the
 * hit lands, but death by damage waits for the bar's tween, so those tests must step time before
 * they look for it.
 */
#include "game/combat/enemy_shielded.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/combat/enemy_ragdoll.h"
#include "tests/game/game_fixture.h"

namespace {

// Runs an enemy's delayed hit as a routine of another component, as the shooter does.
struct Sender : engine::Component {
    // The routine is started on the sender, so it does not hang on the enemy's own life; the
    // removed-enemy test depends on that.
    void send(IEnemy& enemy, float damage, float delay) { StartRoutine(enemy.TakeDamge(damage, delay)); }
};

class Shielded : public game_test::GameFixture {
protected:
    Shielded() : p(platform()) {}

    EnemyShielded& enemy(float health, bool shielded, const std::string& name = "Enemy") {
        auto& e = shieldedEnemy(*p.enemies, name, {0, 0, 10}, health, shielded);
        frames(1);
        return e;
    }
    engine::Animator& model(EnemyShielded& e) { return *e.object().child("Model")->GetComponent<engine::Animator>(); }
    bool shieldUp(EnemyShielded& e) { return e.objShield->activeSelf(); }
    // Reads the ragdoll's release, which comes about five seconds before the object itself goes.
    bool dead(EnemyShielded& e) { return e.object().GetComponentInChildren<EnemyRagdoll>()->activateRigidbody; }

    Platform p;
    Sender& sender = object("Sender").AddComponent<Sender>();
};

TEST_F(Shielded, FirstHitOfAnySizeOnlyBreaksTheShield) {
    struct Case {
        float damage;
        bool delayed;
    };
    // 10000 is a hundred times the enemy's health, so any damage carried past the shield would
    // show.
    const std::vector<Case> cases = {{1, false}, {50, false}, {10000, false}, {1, true}, {10000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.damage) + (c.delayed ? " delayed" : " now"));
        auto& e = enemy(100, true);
        if (c.delayed) {
            sender.send(e, c.damage, 0.2f);
            frames(6);
            EXPECT_TRUE(shieldUp(e));  // tested when the hit lands, not when it was sent
            frames(8);
        } else {
            e.TakeDamge(c.damage);
        }
        EXPECT_FALSE(shieldUp(e));
        EXPECT_FLOAT_EQ(e.healthSystem.currentHealth, 100);
        frames(1);
        // Only the immediate form that breaks the shield plays "hit".
        EXPECT_EQ(model(e).currentStateName(), c.delayed ? "Idle" : "hit");
        // The shield takes one hit only: the next 30 goes straight to health, 100 - 30 = 70.
        e.TakeDamge(30);
        EXPECT_FLOAT_EQ(e.healthSystem.currentHealth, 70);
        engine.DestroyImmediate(e.object());
    }
}

TEST_F(Shielded, TwoDelayedHitsInFlightBreakTheShieldThenDamage) {
    // The first 40 goes to the shield and the second to health, 100 - 40 = 60. Were the shield
    // tested at sending, both would be absorbed and 100 would remain.
    auto& e = enemy(100, true);
    sender.send(e, 40, 0.2f);
    sender.send(e, 40, 0.2f);
    seconds(0.3f);
    EXPECT_FALSE(shieldUp(e));
    EXPECT_FLOAT_EQ(e.healthSystem.currentHealth, 60);
    EXPECT_EQ(model(e).currentStateName(), "Idle");  // the damage path never plays "hit"
}

TEST_F(Shielded, DiesBelowZeroOnlyAndReportsItself) {
    auto& e = enemy(100, false);
    ASSERT_EQ(p.manager->remaingEnemies, 1);
    e.TakeDamge(100);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(e.healthSystem.currentHealth, 0);
    EXPECT_FALSE(dead(e));  // exactly 0 does not kill
    e.TakeDamge(0.5f);
    frames(5);
    EXPECT_FALSE(dead(e));  // the death check runs when the bar's tween ends
    seconds(0.2f);
    EXPECT_TRUE(dead(e));
    EXPECT_FALSE(e.GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(model(e).enabled());
    EXPECT_EQ(p.manager->remaingEnemies, 0);
    EXPECT_TRUE(logged("Enemy Deid"));
    // Taken while the object still exists, because the enemy reference must not be used after the
    // removal.
    auto gone = e.object().ref();
    seconds(4.8f);
    EXPECT_TRUE(gone);
    seconds(0.3f);
    EXPECT_FALSE(gone);
}

TEST_F(Shielded, CustomSpellEnemyDiesOnlyToItsFigureEvenShielded) {
    auto& plain = shieldedEnemy(*p.enemies, "Plain", {3, 0, 10});
    EXPECT_FALSE(plain.CustomSpellImage->activeSelf());  // the sign shows exactly for custom enemies
    auto& e = shieldedEnemy(*p.enemies, "Custom", {0, 0, 10}, 50, true, true);
    EXPECT_TRUE(e.CustomSpellImage->activeSelf());
    frames(1);
    e.TakeDamge(10);  // the shield
    // Takes health from 50 to -950, far past the point where an ordinary enemy dies.
    e.TakeDamge(1000);
    seconds(0.3f);
    EXPECT_LT(e.healthSystem.currentHealth, 0);
    EXPECT_TRUE(logged("you are using Custom Spell for this enemy"));
    EXPECT_FALSE(dead(e));

    auto& shielded = shieldedEnemy(*p.enemies, "Shielded custom", {-3, 0, 10}, 50, true, true);
    frames(1);
    // The spell acts within the call: the checks follow with no frame stepped.
    shielded.DeathBySpell();
    EXPECT_TRUE(dead(shielded));
    EXPECT_FALSE(shielded.CustomSpellImage->activeSelf());
    EXPECT_TRUE(shieldUp(shielded));
}

TEST_F(Shielded, DebugSwitchHitsWithTheRecordsRateOnce) {
    auto& e = enemy(100, false);
    e.healthSystem.damageRate = 15;
    e.debugReduceHealth = true;
    // Two frames, so a switch that stayed set would hit twice and leave 70 instead of 85.
    frames(2);
    EXPECT_FALSE(e.debugReduceHealth);
    EXPECT_FLOAT_EQ(e.healthSystem.currentHealth, 85);
}

TEST_F(Shielded, DelayedHitOnARemovedEnemyDoesNothing) {
    auto& e = enemy(100, false);
    sender.send(e, 40, 0.2f);
    // The hit is still waiting out its 0.2 s when the enemy goes. Afterwards only the log is read,
    // since the enemy reference is no longer valid.
    engine.Destroy(e.object());
    seconds(0.5f);
    EXPECT_FALSE(logged("Enemy Deid"));
}

}  // namespace
