/*
 * Runs a shooting enemy against the player and measures when it wakes, fires, holds and dies.
 * Setting the manager's level flags drives the enemy; its timer then triggers the "shoot"
 * animation, whose event 0.25 s in releases a projectile that hurts the player on contact. The
 * tests time these stages with until(), which steps frames until a condition holds, so each
 * measured time counts from the end of the step before it. One test moves a projectile by hand to
 * check its contacts without a shooter.
 */
#include "game/combat/enemy_shooter.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/collider.h"
#include "tests/game/combat/combat_fixture.h"

namespace {

class Shooter : public game_test::CombatFixture {
protected:
    // Collects the projectiles now in the scene. The template made by shooter() is not among them:
    // tests expect an empty list until the first release.
    std::vector<engine::SceneObject*> projectiles() const {
        std::vector<engine::SceneObject*> out;
        engine.visitScene(false, [&](const engine::SceneObject& o) {
            if (o.GetComponent<EnemyShooterProjectile>()) out.push_back(const_cast<engine::SceneObject*>(&o));
            return true;
        });
        return out;
    }
};

TEST_F(Shooter, FiresTwoSecondsAfterTheStartOnceThePlayerIsNearAndHurtsIt) {
    auto& e = shooter("Archer", {0, 0, 15});
    // The level starts a second after the enemy is made, so the wake delay is shown to count from
    // the level's start.
    seconds(1);
    manager->LevelStarted = true;
    EXPECT_NEAR(until([&] { return e.startFiring; }), EnemyShooter::kWakeDelay, 0.05f);
    EXPECT_FLOAT_EQ(e.remainingDistance, 15);
    // The first trigger once the timer exceeds the rate, not at once; the projectile at release.
    const float first = until([&] { return !projectiles().empty(); });
    EXPECT_NEAR(first, e.fireRate + game_test::kShootRelease, 0.07f);
    EXPECT_EQ(loggedCount("Shooted By Enemy"), 1);
    // Facing the player; the projectile leaves the muzzle for the player's chest.
    EXPECT_NEAR(e.transform().forward().z, -1.0f, 1e-4f);
    until([&] { return playerHealthLeft() < 100; }, 1.0f);
    EXPECT_FLOAT_EQ(playerHealthLeft(), 90);
    EXPECT_TRUE(logged("Enemy: Player"));
    EXPECT_TRUE(logged("Enemy: Hit Player"));
    // About every 3.3 s after that.
    const float next = until([&] { return loggedCount("Shooted By Enemy") == 2; });
    // The sum reduces to next - 0.25. The wide tolerance takes up the first projectile's flight,
    // which was over before this measurement began.
    EXPECT_NEAR(next + (first - game_test::kShootRelease) - first, e.fireRate, 0.5f);
}

TEST_F(Shooter, WaitsForThePlayerWithinTwenty) {
    auto& e = shooter("Archer", {0, 0, 25});
    manager->LevelStarted = true;
    // Longer than the wake delay, so only the distance can be holding the enemy back.
    seconds(4);
    EXPECT_FALSE(e.startFiring);
    EXPECT_FLOAT_EQ(e.remainingDistance, 25);
    // 25 - 6 = 19, just inside the limit of 20.
    player->transform().setPosition({0, 0, 6});
    frames(2);
    EXPECT_TRUE(e.startFiring);
}

TEST_F(Shooter, PauseHoldsTheTimerWhereItStood) {
    auto& e = shooter("Archer", {0, 0, 15});
    manager->LevelStarted = true;
    until([&] { return e.startFiring; });
    seconds(2);
    manager->LevelPaused = true;
    frames(1);
    // Read a frame after the pause is set, once the enemy has had the chance to see it.
    const float held = e.timer();
    seconds(10);
    EXPECT_FLOAT_EQ(e.timer(), held);
    EXPECT_TRUE(projectiles().empty());
    manager->LevelPaused = false;
    // The rest of the rate, not a fresh one.
    const float rest = until([&] { return modelOf(e).currentStateName() == "shoot"; });
    // Measured to the start of "shoot", not to the projectile, so the 0.25 s release is not added.
    EXPECT_NEAR(rest, e.fireRate - held, 0.07f);
}

TEST_F(Shooter, StopsWhileFailedAndResumesWithinAFrameOfTheRevive) {
    auto& e = shooter("Archer", {0, 0, 15});
    manager->LevelStarted = true;
    until([&] { return e.startFiring; });
    seconds(1);
    manager->LevelFailed = true;
    frames(1);
    EXPECT_FALSE(e.startFiring);
    const float held = e.timer();
    seconds(8);
    EXPECT_TRUE(projectiles().empty());
    EXPECT_FLOAT_EQ(e.timer(), held);

    // Twice round: the two watches alternate for the enemy's life.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        manager->LevelFailed = false;
        frames(1);
        EXPECT_TRUE(e.startFiring);
        manager->LevelFailed = true;
        frames(1);
        EXPECT_FALSE(e.startFiring);
    }
    manager->LevelFailed = false;
    frames(1);
    // Each round lets the timer run for one step before the failure stops it again, so two rounds
    // add two steps to the held value.
    EXPECT_NEAR(e.timer(), held + 2 * game_test::kDt, 1e-4f);
    until([&] { return !projectiles().empty(); });
}

TEST_F(Shooter, ProjectileHurtsOncePerNewContactAndEndsOnObstacles) {
    auto& tpl = projectileTemplate();
    auto& shot = engine.Instantiate(tpl, {0, 5, 0}, {1, 0, 0, 0});
    // Kinematic, so the shot stays where the test puts it and does not fall between steps.
    auto& body = shot.AddComponent<engine::RigidBody>();
    body.isKinematic = true;
    auto& wall = object("Wall", nullptr, {5, 0, 0});
    wall.setTag("Obsticles");
    box(wall);
    auto& rock = object("Rock", nullptr, {-5, 0, 0});
    box(rock);
    frames(2);

    // In order: touch the player (90), shift while still touching (no new contact), leave, touch
    // again (80), touch the untagged rock (nothing), touch the wall (removed). The last move jumps
    // from -5 to 5 across the player without a contact.
    const std::vector<glm::vec3> path = {{0, 0, 0}, {0, 0.5f, 0}, {0, 5, 0}, {0, 0, 0}, {-5, 0, 0}, {5, 0, 0}};
    const std::vector<float> healthAfter = {90, 90, 90, 80, 80, 80};
    auto gone = shot.ref();
    for (size_t i = 0; i < path.size(); ++i) {
        SCOPED_TRACE(i);
        // Checked before each move, so the shot must outlive the rock and may go only at the final
        // step.
        ASSERT_TRUE(gone) << "removed before touching the obstacle";
        shot.transform().setPosition(path[i]);
        frames(3);
        EXPECT_FLOAT_EQ(playerHealthLeft(), healthAfter[i]);
    }
    EXPECT_FALSE(gone);
    EXPECT_EQ(loggedCount("Enemy: Hit Player"), 2);
    EXPECT_TRUE(logged("Enemy: Obsticles"));
    EXPECT_TRUE(logged("Enemy: Untagged")) << logText();  // the rock, which flies on
}

TEST_F(Shooter, HitsAlwaysPlayHitAndDeathReportsLast) {
    // The two distances show that "hit" plays near and far alike, unlike the walking enemy, which
    // skips it for immediate hits close up.
    auto& near = shooter("Near", {0, 0, 2});
    auto& far = shooter("Far", {3, 0, 15});
    frames(1);
    for (auto* e : {&near, &far}) {
        e->TakeDamge(40);
        frames(1);
        EXPECT_EQ(modelOf(*e).currentStateName(), "hit");
        seconds(0.2f);
        EXPECT_FLOAT_EQ(e->sld_Power->value(), 60);
    }
    ASSERT_EQ(p.manager->remaingEnemies, 2);
    // 60 - 61 = -1, just below zero; the wait that follows lets the bar's tween end and the death
    // run.
    near.TakeDamge(61);
    seconds(0.25f);
    EXPECT_TRUE(released(near));
    EXPECT_FALSE(near.GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(modelOf(near).enabled());
    EXPECT_EQ(p.manager->remaingEnemies, 1);
    EXPECT_TRUE(logged("Enemy Deid"));
}

TEST_F(Shooter, CustomSpellShooterFiresOnWithAnyHealth) {
    auto& e = shooter("Archer", {0, 0, 15});
    // The builder has no parameter for this, so it is set before the first frame is stepped.
    e.useCustomSpell = true;
    health->healthSystem.totalHealth = 1000;
    manager->LevelStarted = true;
    frames(1);
    // Leaves health at 100 - 500 = -400, and the shot awaited next must still come.
    e.TakeDamge(500);
    until([&] { return loggedCount("Shooted By Enemy") == 1; });
    EXPECT_LT(e.healthSystem.currentHealth, 0);
    EXPECT_TRUE(logged("you are using Custom Spell for this enemy"));
    EXPECT_FALSE(released(e));
    e.DeathBySpell();
    EXPECT_TRUE(released(e));
    // Dead, its trigger still fires but the disabled model sends no projectile.
    const size_t flying = projectiles().size();
    seconds(4);
    EXPECT_EQ(loggedCount("Shooted By Enemy"), 1);
    EXPECT_LE(projectiles().size(), flying);
}

TEST_F(Shooter, DebugSwitchesActOnceAndClear) {
    auto& e = shooter("Archer", {0, 0, 15});
    frames(1);
    e.healthSystem.damageRate = 20;
    e.debugReduceHealth = true;
    e.debugShootProject = true;
    frames(1);
    EXPECT_FALSE(e.debugReduceHealth);
    EXPECT_FALSE(e.debugShootProject);
    EXPECT_FLOAT_EQ(e.healthSystem.currentHealth, 80);
    // The projectile is there after a single frame, too soon for the animation's 0.25 s release,
    // and before the level has started.
    EXPECT_EQ(projectiles().size(), 1u);
}

}  // namespace
