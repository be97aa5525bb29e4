/*
 * Runs the obstacles of a platform in a stepping engine: gesture-locked ones opened by a completed
 * spell, a fire wall hit by projectiles, trap jaws that close and reopen, and loose crates that
 * are pushed or have fallen. Obstacles whose count is checked go into the platform's containers
 * before the first frame, because the manager reads the children at its Start. The tests then act
 * on the obstacle and look at two sides of the result: the obstacle's own state and the manager's
 * list or remaining count.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/fx/particle_system.h"
#include "engine/physics/collision.h"
#include "game/level/box_obsticle.h"
#include "game/level/door_obsticle.h"
#include "game/level/fire_obsticle.h"
#include "game/level/obsticles.h"
#include "game/level/trap.h"
#include "game/level/trap_obsticle.h"
#include "tests/game/game_fixture.h"

namespace {

class Obstacles : public game_test::GameFixture {
protected:
    // The base class is built first, so the engine exists when platform() runs. The manager does
    // not start until a frame is stepped, which leaves each test room to add its obstacles.
    Obstacles() : p(platform()) { usePatterns({"Custom_Box", "Custom_Door", "Custom_Water", "Custom_Trap"}); }

    // A gesture-locked obstacle under the platform's container: a collider on "PatternObsticles"
    // and a sign child that holds its figure's preview.
    template <class T>
    T& locked(const std::string& name, const std::string& figure, glm::vec3 pos = {0, 0, 5}) {
        auto& o = object(name, p.patterns, pos, game_test::kPatternObsticles);
        box(o, {4, 4, 0.5f});
        auto& sign = object("Sign", &o);
        preview(sign, figure);
        // Added after the collider and the sign, so both are there whenever the component looks
        // for them.
        return o.AddComponent<T>();
    }
    // Both limits are local x positions, and the jaw starts at the open one. A left jaw takes
    // negative values, such as -1 open and -0.2 closed.
    TrapObsticle& jaw(engine::SceneObject& parent, const std::string& name, float open, float closed) {
        auto& o = object(name, &parent, {open, 0, 0});
        auto& j = o.AddComponent<TrapObsticle>();
        j.maxOpen = open;
        j.minClose = closed;
        return j;
    }
    // Compares addresses, not names, so obstacles that share a name are told apart.
    [[nodiscard]] bool listed(const engine::SceneObject& o) const {
        for (const auto& r : p.manager->listPatternObsticle)
            if (r.get() == &o) return true;
        return false;
    }

    Platform p;
};

// Each obstacle gets two wrong figures and then its own. Only the right one may take it off the
// manager's list, so the count goes from 4 to 0.
TEST_F(Obstacles, EachOpensOnlyToItsOwnFigure) {
    auto& boxes = locked<BoxObsticle>("Boxes", "Custom_Box", {-6, 0, 5});
    auto& door = locked<DoorObsticle>("Door", "Custom_Door", {-2, 0, 5});
    animator(door.object());
    auto& fire = locked<FireObsticle>("Fire", "Custom_Water", {2, 0, 5});
    fire.partternImage = fire.object().child("Sign")->ref();
    auto& flames = object("Flames", &fire.object()).AddComponent<engine::fx::ParticleSystem>();
    auto& trap = locked<Trap>("Trap", "Custom_Trap", {6, 0, 5});
    trap.partternImage = trap.object().child("Sign")->ref();
    trap.rightTrap = jaw(trap.object(), "Right", 1, 0.2f).ref<TrapObsticle>();
    trap.leftTrap = jaw(trap.object(), "Left", -1, -0.2f).ref<TrapObsticle>();
    frames(1);
    ASSERT_EQ(p.manager->remaingPatternObsticles, 4);
    // Makes sure the flames burn beforehand; otherwise the later check that they stopped would
    // prove nothing.
    ASSERT_TRUE(flames.isPlaying());

    struct Case {
        CustomObsticleBase* obstacle;
        const char* kind;
        const char* figure;
        const char* message;  // "" when the kind logs none
        std::function<void()> expectOpen;
    };
    auto colliderOff = [](engine::Component& c) { EXPECT_FALSE(c.GetComponent<engine::Collider>()->enabled()); };
    const std::vector<Case> cases = {
        {&boxes, "Boxes", "Custom_Box", "Boxes Spell Completed", [&] { EXPECT_FALSE(boxes.object().activeSelf()); }},
        {&door, "Door", "Custom_Door", "Door Spell Completed",
         [&] {
             colliderOff(door);
             // The trigger takes effect when the animator is stepped. The OpenDoor state lasts 10
             // s, so it is still current after one frame.
             frames(1);
             EXPECT_EQ(door.GetComponent<engine::Animator>()->currentStateName(), "OpenDoor");
         }},
        {&fire, "FireWall", "Custom_Water", "",
         [&] {
             colliderOff(fire);
             EXPECT_FALSE(fire.partternImage->activeSelf());
             EXPECT_FALSE(flames.isPlaying());
             // The opened wall is later destroyed, so its life is followed through a ref, which
             // turns false then. It must still exist after 19.9 s and be gone by 20.1 s.
             auto wall = fire.object().ref();
             seconds(19.9f);
             EXPECT_TRUE(wall);
             seconds(0.2f);
             EXPECT_FALSE(wall);
         }},
        {&trap, "Trap", "Custom_Trap", "Trap Spell Completed",
         [&] {
             colliderOff(trap);
             EXPECT_FALSE(trap.partternImage->activeSelf());
             seconds(0.4f);
             EXPECT_NEAR(trap.rightTrap->transform().localPosition.x, 0.2f, 1e-4f);
             EXPECT_NEAR(trap.leftTrap->transform().localPosition.x, -0.2f, 1e-4f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.obstacle->ObsticleName(), c.kind);
        log->clear();
        c.obstacle->SpellCompleted("Custom_Other");
        // Differs from the box's figure only in case, which shows that the comparison is
        // case-sensitive.
        c.obstacle->SpellCompleted("custom_box");
        EXPECT_EQ(loggedCount("Gesture Not Match with you pattern"), 2);
        EXPECT_TRUE(listed(c.obstacle->object()));
        EXPECT_TRUE(c.obstacle->object().activeSelf());
        c.obstacle->SpellCompleted(c.figure);
        if (*c.message) {
            EXPECT_TRUE(logged(c.message)) << logText();
        }
        EXPECT_FALSE(listed(c.obstacle->object()));
        // Comes last because for the fire wall it steps until the object is destroyed, after which
        // c.obstacle must not be used.
        c.expectOpen();
    }
    EXPECT_EQ(p.manager->remaingPatternObsticles, 0);
}

// The sign carries the very figure that is cast, yet the obstacle stays listed and an error is
// logged, because the preview is not found.
TEST_F(Obstacles, WithoutAPreviewNothingOpensIt) {
    auto& o = object("Boxes", p.patterns, {}, game_test::kPatternObsticles);
    auto& boxes = o.AddComponent<BoxObsticle>();
    auto& hidden = object("Sign", &o);
    preview(hidden, "Custom_Box");
    hidden.SetActive(false);  // only active descendants count
    frames(1);
    boxes.SpellCompleted("Custom_Box");
    EXPECT_TRUE(log->contains("Gesture pattern Draw not Founded", engine::LogLevel::Error));
    EXPECT_TRUE(listed(o));
}

// A body thrown at the wall: only a projectile named for water opens it, and only when the wall's
// figure is the water one.
TEST_F(Obstacles, FireWallGivesWayToATouchingWaterProjectile) {
    // A water projectile on a wall with another figure is reported as a mismatch, while a fire
    // projectile is ignored without that message.
    struct Case {
        const char* wallFigure;
        const char* projectile;
        bool opens;
        bool mismatch;
    };
    const std::vector<Case> cases = {
        {"Custom_Water", "WaterProjectile(Clone)", true, false},
        {"Custom_Box", "WaterProjectile(Clone)", false, true},
        {"Custom_Water", "FireProjectile(Clone)", false, false},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wallFigure) + " " + c.projectile);
        log->clear();
        auto& wall = locked<FireObsticle>("Fire", c.wallFigure, {x, 0, 5});
        auto& shot = object(c.projectile, nullptr, {x, 0, 3}, game_test::kProjectile);
        shot.AddComponent<engine::SphereCollider>().radius = 0.2f;
        // The shot has to cover 1.55 units: the wall's face is at z = 4.75 and the sphere's front
        // at 3.2. At speed 20 that takes about 0.08 s, well inside the 0.3 s stepped.
        shot.AddComponent<engine::RigidBody>().setVelocity({0, 0, 20});
        seconds(0.3f);
        EXPECT_EQ(!wall.GetComponent<engine::Collider>()->enabled(), c.opens);
        EXPECT_EQ(logged("Gesture Not Match with you pattern"), c.mismatch);
        // The walls are 4 wide, so a shift of 10 keeps each case clear of the walls and shots
        // before it.
        x += 10.0f;
    }
}

TEST_F(Obstacles, TrapJawSnapsShutStaysThenOpens) {
    auto& j = jaw(object("Trap"), "Jaw", 1.0f, 0.0f);
    frames(1, 0.05f);
    // The flag acts as a request: the jaw picks it up while stepping and clears it itself, as
    // checked below.
    j.debugCloseObs = true;
    std::vector<float> xs;  // at 0.4 s, 0.5 s, 0.9 s and 1.4 s after the close
    // With steps of 0.05 s, frame 8 is 0.4 s and frame 28 is 1.4 s, so the samples fall on exact
    // frames.
    for (int frame = 1; frame <= 28; ++frame) {
        frames(1, 0.05f);
        if (frame == 8 || frame == 10 || frame == 18 || frame == 28) xs.push_back(j.transform().localPosition.x);
    }
    EXPECT_FALSE(j.debugCloseObs);
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[0], 0.0f, 1e-5f);  // shut in 0.4 s
    EXPECT_NEAR(xs[1], 0.0f, 1e-5f);  // and still shut 0.15 s later
    EXPECT_GT(xs[2], 0.05f);          // opening over 0.8 s
    EXPECT_LT(xs[2], 0.95f);
    EXPECT_NEAR(xs[3], 1.0f, 1e-5f);
}

// Damage belongs to the start of a contact: a full second with the jaw costs the enemy one hit,
// 500 to 398. Two more contacts leave 194, so 500 is enough to survive all three.
TEST_F(Obstacles, TrapJawHitsEachEnemyContactFor102) {
    auto& j = jaw(object("Trap"), "Jaw", 0.0f, 0.0f);
    box(j.object(), {2, 0.5f, 2});
    // A real contact: an enemy falling onto the jaw.
    auto& falling = shieldedEnemy(*p.enemies, "Falling", {0, 1.5f, 0}, 500);
    falling.object().AddComponent<engine::RigidBody>();
    auto& other = object("Crate", nullptr, {0, 0, 30}, game_test::kObsticles);
    frames(1);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(falling.healthSystem.currentHealth, 500 - 102);

    // Each further contact with an enemy hits again; other layers do not.
    for (int i = 0; i < 2; ++i) {
        engine::Collision c;
        // Only the object is filled in, so the jaw has to decide from it whether to hit.
        c.object = &falling.object();
        j.OnCollisionEnter(c);
        c.object = &other;
        j.OnCollisionEnter(c);
    }
    EXPECT_FLOAT_EQ(falling.healthSystem.currentHealth, 500 - 3 * 102);
}

TEST_F(Obstacles, PushDrawsIntegersThatNeverReachTheirUpperBound) {
    auto& crate = object("Crate", p.obstacles, {0, 0, 5}, game_test::kObsticles);
    box(crate);
    auto& pushed = crate.AddComponent<obsticles>();
    frames(1);
    ASSERT_EQ(p.manager->remaingObsticles, 1);
    pushed.ApplyRandomForce();
    // Reported at once, so the platform can clear before the crate has flown away.
    EXPECT_EQ(p.manager->remaingObsticles, 0);
    auto* body = crate.GetComponent<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    // The start values lie outside the drawn range, so the first draw replaces both.
    glm::ivec3 lo(100), hi(-100);
    // If the 40 x values are equally likely, 400 draws miss a given end with a chance of about
    // 0.00004.
    for (int i = 0; i < 400; ++i) {
        // Zeroed before each push, so the velocity read back is that push alone and not a sum. No
        // frame runs in between, so nothing else changes it.
        body->setVelocity(glm::vec3(0.0f));
        pushed.ApplyRandomForce();
        const glm::vec3 v = body->velocity();  // impulse over a mass of 1
        const glm::ivec3 n(glm::round(v));
        EXPECT_NEAR(glm::length(v - glm::vec3(n)), 0.0f, 1e-3f);
        lo = glm::min(lo, n);
        hi = glm::max(hi, n);
    }
    EXPECT_EQ(lo, glm::ivec3(-20, 15, 0));
    EXPECT_EQ(hi, glm::ivec3(19, 19, 19));
    // No game time passed during the pushes, so the crate's remaining life of about 3 s is
    // measured from here: present at 2.9 s, gone by 3.1 s.
    auto ref = crate.ref();
    seconds(2.9f);
    EXPECT_TRUE(ref);
    seconds(0.2f);
    EXPECT_FALSE(ref);
}

// At y = -7 the crate already counts as fallen, so it is reported and destroyed within two frames
// without a push.
TEST_F(Obstacles, FallenObstacleIsReportedAndRemovedAtOnce) {
    auto& crate = object("Crate", p.obstacles, {0, -7, 5}, game_test::kObsticles);
    crate.AddComponent<obsticles>();
    auto ref = crate.ref();
    frames(2);
    EXPECT_EQ(p.manager->remaingObsticles, 0);
    EXPECT_FALSE(ref);
}

}  // namespace
