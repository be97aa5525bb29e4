/*
 * Raises the spell and figure events that shootController listens to, then steps the simulated
 * clock and reads the outcome from enemy health, obstacle state, spawned effects and the log. A
 * release goes through three stages: log line, sound and animation start at once, the ray and the
 * projectile follow about 0.3 s later, and the default attack's damage lands 0.2 s after that. The
 * checks therefore come in pairs at 0.25 s and 0.35 s, just before and just after the ray. Tests
 * with platform enemies call enter() first, because the shooter's enemy list stays empty until the
 * player has touched a stopper.
 */
#include <gtest/gtest.h>

#include "game/level/box_obsticle.h"
#include "game/level/fire_obsticle.h"
#include "game/level/obsticles.h"
#include "game/spells/example_gesture_handler.h"
#include "tests/game/spells/shooter_fixture.h"
#include "tests/support/glm_expect.h"

namespace {

// Another kind of enemy than the shielded one: it only counts the damage it takes.
struct CountingEnemy : engine::Component, IEnemy {
    float taken = 0.0f;
    void TakeDamge(float damageRate) override { taken += damageRate; }
    // A coroutine that adds to the same total as the immediate overload, but not before the delay
    // has passed. A check made too early reads the old value, so step the clock past the delay
    // first.
    engine::Routine TakeDamge(float damageRate, float delayDamage) override {
        co_await engine::Seconds{delayDamage};
        taken += damageRate;
    }
    void Attack() override {}
};

class Shooter : public game_test::ShooterFixture {
protected:
    // Builds an enemy the ray can strike: it sits in the platform's enemy list, on the enemy
    // layer, with a collider and a raised HitPoint child for the shooter to aim at. The order of
    // calls sets the order in the list, which the targeting tests depend on.
    CountingEnemy& countingEnemy(const std::string& name, glm::vec3 at) {
        auto& o = object(name, p.enemies, at, game_test::kEnemy);
        box(o);
        object("HitPoint", &o, {0, 0.25f, 0});
        return o.AddComponent<CountingEnemy>();
    }
    float health(const EnemyShielded& e) const { return e.healthSystem.currentHealth; }
    // The component is dereferenced unchecked, so pass only objects that carry a RigidBody, such
    // as a projectile in flight.
    glm::vec3 velocityOf(engine::SceneObject& o) const { return o.GetComponent<engine::RigidBody>()->velocity(); }
};

// Checks health at 0.25 s, 0.35 s and 0.6 s after each release. With 10000 health the enemy
// outlives the whole table, which takes 354.3 from it: 101 + 101.3 + 101 + 51. Move and None take
// nothing.
TEST_F(Shooter, RayDamagesTheEnemyBySpellAfterThreeTenths) {
    auto& enemy = shieldedEnemy(*p.enemies, "Enemy", {0, 0, 10}, 10000);
    frames(1);
    enter(p);
    ASSERT_EQ(shooter->Enemies.size(), 1u);
    struct Case {
        SpellType spell;
        float rate;
        const char* logLine;  // "" for none
        bool delayed;         // the default attack lands 0.2 s after the ray
    };
    const std::vector<Case> cases = {
        {SpellType::Lighting, 101.0f, "Damage: Enemy Damage By Lighting", false},
        {SpellType::Water, 101.3f, "Damage: Enemy Damage By Water", false},
        {SpellType::Fire, 101.0f, "Damage: Enemy Damage By Fire", false},
        {SpellType::DefaultAttack, 51.0f, "Damage: Enemy Damage By Default", true},
        {SpellType::Move, 101.0f, "", false},
        {SpellType::None, 51.0f, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(SpellTypeName(c.spell)));
        // Clearing here ties the log checks below to the current case; without it the lightning
        // line of the first case would fail the check in the later ones.
        log->clear();
        const float before = health(enemy);
        release(c.spell, c.rate);
        seconds(0.25f);
        EXPECT_FLOAT_EQ(health(enemy), before);
        seconds(0.1f);
        const bool hits = *c.logLine != 0;
        // At 0.35 s the ray has landed, so Lighting, Water and Fire have taken their rate, while
        // the default attack is still waiting for its extra 0.2 s and must leave the health as it
        // was.
        EXPECT_FLOAT_EQ(health(enemy), hits && !c.delayed ? before - c.rate : before);
        seconds(0.25f);
        EXPECT_FLOAT_EQ(health(enemy), hits ? before - c.rate : before);
        if (hits) {
            EXPECT_TRUE(logged(c.logLine)) << logText();
        }
        EXPECT_FALSE(logged("Damage: Enemy Damage By Lighting") && c.spell != SpellType::Lighting);
        seconds(1.0f);
    }
    // The log was last cleared for the None case, so this line comes from a release that hurt
    // nobody: the rate is logged whether or not the spell does damage.
    EXPECT_TRUE(logged("Spell Damage Rate 51"));
    log->clear();
    release(SpellType::Water, 101.3f);
    // Read without stepping a frame, so the rate has to be logged inside the release itself, with
    // its fraction kept.
    EXPECT_TRUE(logged("Spell Damage Rate 101.3"));
}

// The unshielded enemy is created first and heads the list, so list order alone would choose it.
// The shielded one must win while it is listed, and the fallback to the first entry shows once it
// has gone.
TEST_F(Shooter, ShieldedEnemyAnywhereInTheListIsTheTargetThenTheFirstEnemy) {
    auto& first = countingEnemy("First", {-3, 0, 10});
    auto& shielded = shieldedEnemy(*p.enemies, "Shielded", {3, 0, 10}, 1000, true);
    frames(1);
    enter(p);
    release(SpellType::Lighting, 101.0f);
    seconds(0.35f);
    EXPECT_FALSE(shielded.objShield->activeSelf());
    EXPECT_FLOAT_EQ(first.taken, 0);
    // The projectile flies towards the shielded enemy's hit point.
    const glm::vec3 toHitPoint = glm::normalize(shielded.object().child("HitPoint")->transform().position());
    auto projectiles = named("LightingProjectile");
    ASSERT_EQ(projectiles.size(), 1u);
    test::expectNear(glm::normalize(velocityOf(*projectiles[0])), toHitPoint, 0.02f);

    seconds(1.0f);
    shielded.DeathBySpell();  // off the list
    ASSERT_EQ(shooter->Enemies.size(), 1u);
    release(SpellType::Lighting, 101.0f);
    // The same spell and rate as before now reach the remaining enemy, whose counter goes from 0
    // to 101.
    seconds(0.35f);
    EXPECT_FLOAT_EQ(first.taken, 101);
}

TEST_F(Shooter, WaterIsStoppedByTheFireWallWhoseFigureIsThenTheWaterProjectile) {
    usePatterns({"Custom_Water"});
    auto& wall = object("Fire", p.patterns, {0, 0, 5}, game_test::kPatternObsticles);
    // The wall spans 6 by 6 units at z = 5 and the enemy stands behind it at z = 10. The ray to
    // the hit point crosses the wall about 0.12 above its centre, well inside its 3 units of half
    // height.
    box(wall, {6, 6, 0.5f});
    preview(object("Sign", &wall), "Custom_Water");
    wall.AddComponent<FireObsticle>();
    auto& enemy = shieldedEnemy(*p.enemies, "Enemy", {0, 0, 10}, 1000);
    frames(1);
    enter(p);
    ASSERT_EQ(p.manager->remaingPatternObsticles, 1);

    release(SpellType::Water, 101.3f);
    seconds(0.35f);
    EXPECT_TRUE(logged("Damage: Not Apply Becasue Hit to Fire Pattern Obsticles "));
    EXPECT_FLOAT_EQ(health(enemy), 1000);
    // At about 50 units per second the projectile has covered some 2.5 units by now, short of the
    // wall's face at 4.75. The ray has therefore been judged while the wall was still up, and the
    // wall's own reaction comes later, on contact.
    ASSERT_EQ(named("WaterProjectile").size(), 1u);  // the water still flies, and the wall reacts to it
    seconds(0.3f);
    EXPECT_FALSE(wall.GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(p.manager->remaingPatternObsticles, 0);

    // With the wall's collider off, an identical release passes through and takes the full 101.3.
    release(SpellType::Water, 101.3f);
    seconds(0.35f);
    EXPECT_FLOAT_EQ(health(enemy), 1000 - 101.3f);
}

TEST_F(Shooter, MoveKnocksTheFirstObstacleWhicheverIsHitAndDamagesNoEnemy) {
    auto crate = [&](const std::string& name, glm::vec3 at) -> engine::SceneObject& {
        auto& o = object(name, p.obstacles, at, game_test::kObsticles);
        box(o);
        o.AddComponent<obsticles>();
        return o;
    };
    // Far is created first and so becomes the obstacle aimed at. Near lies on the same line, since
    // 1.5 / 4 equals 3 / 8, and takes the ray instead.
    auto& far = crate("Far", {3, 0, 8});
    auto& near = crate("Near", {1.5f, 0, 4});  // on the line to the first one
    auto& enemy = shieldedEnemy(*p.enemies, "Enemy", {0, 0, 10}, 1000);
    frames(1);
    enter(p);
    release(SpellType::Move, 101.0f);
    EXPECT_EQ(audio->clip.name, "swipe");
    seconds(0.35f);
    EXPECT_TRUE(logged("Obsticles Hitted"));
    // The knocked obstacle leaves the list and gains a RigidBody. That happens to Far, the one
    // aimed at, although the ray struck Near, so the hit decides whether something is knocked and
    // the list decides what.
    ASSERT_EQ(p.manager->listObsticle.size(), 1u);
    EXPECT_EQ(p.manager->listObsticle[0].get(), &near);
    EXPECT_NE(far.GetComponent<engine::RigidBody>(), nullptr);
    EXPECT_EQ(near.GetComponent<engine::RigidBody>(), nullptr);
    EXPECT_FLOAT_EQ(health(enemy), 1000);
    EXPECT_EQ(engine.FindFirst<DetectEnemy>(), nullptr);  // no effect for the move spell
}

TEST_F(Shooter, EachSpellPlaysItsSoundAndShowsItsEffects) {
    frames(1);
    enter(p);  // a platform without enemies: shots fly along the camera's forward
    struct Case {
        SpellType spell;
        const char* clip;
        const char* effect;  // "" for none
        ISpell* module;
    };
    // The first four rows name the templates the fixture gave each module. The last three leave
    // the module null, and the branch that dereferences it is not entered for them because their
    // effect name is empty.
    const std::vector<Case> cases = {
        {SpellType::DefaultAttack, "default", "Default", &core->_defaultSpellModule},
        {SpellType::Lighting, "lightning", "Lighting", &core->_LigintingSpellModule},
        {SpellType::Water, "water", "Water", &core->_WaterSpellModule},
        {SpellType::Fire, "fire", "Fire", &core->_FireSpellModule},
        {SpellType::Move, "swipe", "", nullptr},
        {SpellType::None, "default", "", nullptr},
        {SpellType::Custom, "default", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(SpellTypeName(c.spell)));
        audio->clip = {};
        release(c.spell, 51.0f);
        EXPECT_EQ(audio->clip.name, c.clip);  // as the attack starts
        frames(1);
        EXPECT_EQ(player->GetComponent<engine::Animator>()->currentStateName(), "attack");
        seconds(0.3f);
        const std::string effect = c.effect;
        if (effect.empty()) {
            EXPECT_EQ(engine.FindFirst<DetectEnemy>(), nullptr);
        } else {
            auto starts = named(effect + "Start");
            ASSERT_EQ(starts.size(), 1u);
            test::expectNear(starts[0]->transform().position(), glm::vec3(0.0f), 1e-5f);
            auto projectiles = named(effect + "Projectile");
            ASSERT_EQ(projectiles.size(), 1u);
            engine::SceneObject& shot = *projectiles[0];
            // The links run both ways: the module remembers the projectile it spawned last, and
            // the projectile's DetectEnemy points back to the module that fired it.
            EXPECT_EQ(c.module->getSpellInstance(), &shot);
            EXPECT_EQ(shot.GetComponent<DetectEnemy>()->core.get(), c.module);
            test::expectNear(velocityOf(shot), glm::vec3(0, 0, 50), 0.5f);  // gravity has just begun
            // Both objects have to go before the next case, because the Move, None and Custom rows
            // expect to find no DetectEnemy anywhere in the scene.
            engine.Destroy(*starts[0]);
            engine.Destroy(shot);
        }
        frames(1);
    }
}

TEST_F(Shooter, CustomEffectsReplaceTheStandardOnesTwiceAndStillDamage) {
    auto& custom = object("Custom Fire", nullptr, {0, 5, 0});
    // An inactive template stays out of the counts below, which therefore cover the spawned copies
    // alone.
    custom.SetActive(false);
    shooter->isUseCustom = true;
    shooter->customFire = custom.ref();
    auto& enemy = shieldedEnemy(*p.enemies, "Enemy", {0, 0, 10}, 1000);
    frames(1);
    enter(p);
    release(SpellType::Fire, 101.0f);
    EXPECT_EQ(named("Custom Fire").size(), 1u);  // the sound's place
    EXPECT_EQ(audio->clip.name, "");
    seconds(0.35f);
    auto copies = named("Custom Fire");
    // One copy appeared on release and a second with the ray. Each keeps the template's position,
    // and the damage is the usual 101, leaving 899 of 1000.
    ASSERT_EQ(copies.size(), 2u);
    test::expectNear(copies[0]->transform().position(), glm::vec3(0, 5, 0), 1e-5f);
    EXPECT_FLOAT_EQ(health(enemy), 899);
    EXPECT_TRUE(named("FireStart").empty());
    EXPECT_TRUE(named("FireProjectile").empty());
    // The clock now stands near 2.15 s: the copy made at 0 s has expired, while the one made at
    // about 0.3 s lasts until roughly 2.3 s. The next step, to 2.55 s, outlasts that one too.
    seconds(1.8f);
    EXPECT_EQ(named("Custom Fire").size(), 1u);  // each copy lives 2 s
    seconds(0.4f);
    EXPECT_TRUE(named("Custom Fire").empty());

    release(SpellType::Lighting, 101.0f);  // no custom effect for lightning: the standard ones
    seconds(0.35f);
    EXPECT_EQ(named("LightingProjectile").size(), 1u);
}

// No stopper is entered here, so the obstacle is found by a ray straight ahead and not through the
// platform's lists.
TEST_F(Shooter, ObstacleFigureOpensTheObstacleAheadWithinReach) {
    usePatterns({"Custom_Box"});
    auto boxes = [&](const std::string& name, float z) -> BoxObsticle& {
        auto& o = object(name, p.patterns, {0, 0, z}, game_test::kPatternObsticles);
        box(o, {2, 2, 1});
        preview(object("Sign", &o), "Custom_Box");
        return o.AddComponent<BoxObsticle>();
    };
    // The front face is at z = 24.5, past the reach of 20, so even the matching figure leaves
    // these boxes standing and logs no hit.
    auto& far = boxes("Far boxes", 25);
    frames(1);
    ExampleGestureHandler::CheckCustomObsticle.raise("Custom_Box");
    seconds(0.35f);
    EXPECT_TRUE(far.object().activeSelf());  // beyond the 20 units of reach
    EXPECT_FALSE(logged("Custom Obsticles Hitted"));

    auto& near = boxes("Near boxes", 6);
    frames(2);
    ExampleGestureHandler::CheckCustomObsticle.raise("Custom_Door");
    seconds(0.35f);
    EXPECT_TRUE(logged("Gesture Not Match with you pattern"));
    EXPECT_TRUE(near.object().activeSelf());
    // A figure that doesn't match still counts as a hit, which is why the matching one further
    // down brings the count to 2 without the log being cleared in between.
    EXPECT_EQ(loggedCount("Custom Obsticles Hitted"), 1);  // the obstacle decides; the shot still flies
    ExampleGestureHandler::CheckCustomObsticle.raise("Custom_Box");
    seconds(0.25f);
    EXPECT_TRUE(near.object().activeSelf());
    seconds(0.1f);
    EXPECT_FALSE(near.object().activeSelf());
    EXPECT_EQ(loggedCount("Custom Obsticles Hitted"), 2);
    EXPECT_EQ(named("DefaultProjectile").size(), 1u);
}

TEST_F(Shooter, EnemyFigureKillsTheFirstCustomEnemyWhereverItStands) {
    auto& plain = shieldedEnemy(*p.enemies, "Plain", {-3, 0, 10}, 1000);
    // Behind and far to the side of the camera, where a forward ray could not reach it. Its death
    // shows that the target comes from the enemy list.
    auto& custom = shieldedEnemy(*p.enemies, "Custom", {40, 0, -10}, 1000, true, true);  // behind
    frames(1);
    enter(p);
    ExampleGestureHandler::CheckCustomEnemy.raise();
    seconds(0.25f);
    EXPECT_FALSE(logged("Enemy Deid"));
    seconds(0.1f);
    EXPECT_TRUE(logged("Custom Enemy Hitted"));
    EXPECT_TRUE(custom.object().GetComponentInChildren<EnemyRagdoll>()->activateRigidbody);
    EXPECT_FLOAT_EQ(health(plain), 1000);
    ASSERT_EQ(shooter->Enemies.size(), 1u);

    log->clear();
    ExampleGestureHandler::CheckCustomEnemy.raise();  // no custom enemy left
    seconds(0.4f);
    EXPECT_FALSE(logged("Custom Enemy Hitted"));
    EXPECT_FLOAT_EQ(health(plain), 1000);
}

TEST_F(Shooter, StopperHandsOverThePlatformsOwnListsReadLive) {
    Platform second = platform("Second");
    // The second stopper is moved well away from the first, so that entering one does not touch
    // the other.
    second.stopper->transform().localPosition = {10, 0, -20};
    auto& a = shieldedEnemy(*p.enemies, "A", {0, 0, 10});
    auto& b = shieldedEnemy(*second.enemies, "B", {0, 0, 10});
    frames(1);
    EXPECT_TRUE(shooter->Enemies.empty());
    enter(p);
    ASSERT_EQ(shooter->Enemies.size(), 1u);
    EXPECT_EQ(shooter->Enemies.first(), &a.object());
    a.DeathBySpell();
    EXPECT_TRUE(shooter->Enemies.empty());  // seen at once, no copy
    enter(second);
    ASSERT_EQ(shooter->Enemies.size(), 1u);
    EXPECT_EQ(shooter->Enemies.first(), &b.object());
}

// The spell and its rate are shared by pending shots and read when a ray goes out. The rays leave
// at about 0.3 s and 0.4 s, both after the second release, so both use Fire at 200 and the health
// drops by 400.
TEST_F(Shooter, LaterReleaseBeforeTheRayTurnsBothShotsIntoIt) {
    auto& enemy = shieldedEnemy(*p.enemies, "Enemy", {0, 0, 10}, 10000);
    frames(1);
    enter(p);
    release(SpellType::Lighting, 101.0f);
    seconds(0.1f);
    release(SpellType::Fire, 200.0f);
    seconds(0.5f);
    EXPECT_EQ(loggedCount("Damage: Enemy Damage By Fire"), 2);
    EXPECT_FALSE(logged("Damage: Enemy Damage By Lighting"));
    EXPECT_FLOAT_EQ(health(enemy), 10000 - 400);
}

TEST_F(Shooter, DisabledShooterHearsNothing) {
    auto& enemy = shieldedEnemy(*p.enemies, "Enemy", {0, 0, 10}, 1000);
    frames(1);
    enter(p);
    // Disabling has to silence both kinds of event, the plain release and the enemy figure, and
    // what was raised meanwhile is not made up for later: after enabling, a single release takes a
    // single 101.
    shooter->setEnabled(false);
    release(SpellType::Fire, 101.0f);
    ExampleGestureHandler::CheckCustomEnemy.raise();
    seconds(0.5f);
    EXPECT_FLOAT_EQ(health(enemy), 1000);
    EXPECT_FALSE(logged("Spell Damage Rate 101"));
    shooter->setEnabled(true);
    release(SpellType::Fire, 101.0f);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(health(enemy), 899);
}

}  // namespace
