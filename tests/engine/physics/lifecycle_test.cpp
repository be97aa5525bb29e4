/*
 * Switches colliders and bodies off, on and away, and checks what the physics world still holds
 * and what a ray still meets. The tests share the fixture's engine and world: they change an
 * object, step some frames, then read ray casts, counts, contact logs or captured log texts.
 * Whether a check comes before or after a step matters, since some changes must show at once and
 * others at the end of the frame. The last test feeds in non-finite numbers and expects one log
 * entry and an unchanged body.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class Lifecycle : public PhysicsFixture {};

// The ray runs along +z at y = 0 from z = -5, so a unit box at the origin is met. The resting box
// of the first test starts with its lower face at 0.499 and is passed underneath, so the answer
// depends on the wall alone.
bool rayHits(engine::PhysicsWorld& w) {
    engine::RaycastHit hit;
    return w.Raycast({0, 0, -5}, {0, 0, 1}, 100.0f, engine::kAllLayers, hit);
}

TEST_F(Lifecycle, SwitchingOffTakesAColliderOutAtOnce) {
    struct Case {
        const char* label;
        std::function<void(engine::Engine&, engine::SceneObject&)> off;
        std::function<void(engine::Engine&, engine::SceneObject&)> on;  // empty: gone for good
    };
    const Case cases[] = {
        {"disable the collider", [](auto&, auto& o) { o.template GetComponent<engine::Collider>()->setEnabled(false); },
         [](auto&, auto& o) { o.template GetComponent<engine::Collider>()->setEnabled(true); }},
        {"deactivate the object", [](auto&, auto& o) { o.SetActive(false); },
         [](auto&, auto& o) { o.SetActive(true); }},
        {"deactivate the parent", [](auto&, auto& o) { o.parent()->SetActive(false); },
         [](auto&, auto& o) { o.parent()->SetActive(true); }},
        {"remove the object", [](auto& e, auto& o) { e.DestroyImmediate(o); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto& parent = engine.CreateObject("Parent");
        auto& wall = box("Wall", {0, 0, 0});
        wall.SetParent(&parent);
        // The lower face at 0.999 - 0.5 = 0.499 lies 0.001 inside the wall's top at 0.5, so the
        // two are in contact from the start. Without gravity the box does not fall while the wall
        // is away.
        auto& rb = box("Resting", {0, 0.999f, 0});
        body(rb, {.useGravity = false});
        auto& restingLog = rb.AddComponent<ContactLog>();
        run(2);
        ASSERT_TRUE(rayHits(*world));
        ASSERT_EQ(restingLog.collisions.size(), 1u);
        const size_t before = world->colliderCount();

        c.off(engine, wall);
        EXPECT_EQ(world->colliderCount(), before - 1);
        EXPECT_FALSE(rayHits(*world));  // no step in between
        run(2);
        // The removal case holds nullptr here, which makes an empty function that tests false.
        if (c.on) {
            c.on(engine, wall);
            EXPECT_TRUE(rayHits(*world));
            run(2);
            // The log is never cleared, so the contact from before the switch is still the first
            // entry.
            EXPECT_EQ(restingLog.collisions.size(), 2u);  // a new contact
        }
        // Takes the wall with it, unless the case has already removed it. The count must reach 0
        // so that the next case starts with an empty world.
        engine.DestroyImmediate(parent);
        engine.DestroyImmediate(rb);
        EXPECT_EQ(world->colliderCount(), 0u);
    }
}

TEST_F(Lifecycle, DeferredRemovalLeavesAtTheEndOfTheFrame) {
    auto& wall = box("Wall", {0, 0, 0});
    engine.Destroy(wall);
    EXPECT_TRUE(rayHits(*world));
    run(1);
    EXPECT_FALSE(rayHits(*world));
}

TEST_F(Lifecycle, RemovingTheBodyLeavesItsCollidersStatic) {
    auto& crate = box("Crate", {0, 0, 0});
    auto& rb = body(crate);
    run(5);
    engine.Destroy(rb);
    run(1);  // the body still moves in this frame's physics, and goes at its end
    const float y = crate.transform().position().y;
    EXPECT_LT(y, 0.0f);
    run(10);
    // Exact equality is meant: with its body gone the crate must not drift at all in ten frames,
    // though it hangs in the air.
    EXPECT_EQ(crate.transform().position().y, y);
    EXPECT_EQ(world->bodyCount(), 0u);
    EXPECT_EQ(world->colliderCount(), 1u);
}

TEST_F(Lifecycle, ComponentsWithoutAWorldLogOnce) {
    // The fixture's own engine has a world installed, so the test builds a second one without.
    engine::Engine bare;
    engine::registerEngineTypes(bare.types());
    auto capture = std::make_shared<engine::CaptureSink>();
    bare.log().addSink(capture);
    auto& o = bare.CreateObject("Lonely");
    auto& c = o.AddComponent<engine::BoxCollider>();
    // Switching off and on gives the collider further chances to complain, and the count must
    // still be 1.
    c.setEnabled(false);
    c.setEnabled(true);
    EXPECT_EQ(capture->count("Physics: no physics world is installed; BoxCollider on '/Lonely' does nothing"), 1);
}

TEST_F(Lifecycle, NonFiniteInputIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto& o = box("Body", {0, 10, 0});
    auto& rb = body(o, {.useGravity = false});
    // A known velocity that is not zero lets every case below show that the refused call changed
    // nothing.
    rb.setVelocity({1, 0, 0});

    struct Case {
        const char* label;
        std::function<void()> call;
        const char* error;
    };
    const Case cases[] = {
        {"force",
         [&] {
             rb.AddForce({nan, 0, 0}, engine::ForceMode::Impulse);
         },
         "Physics: non-finite force on '/Body' is ignored"},
        {"torque",
         [&] {
             rb.AddTorque({0, inf, 0}, engine::ForceMode::Impulse);
         },
         "Physics: non-finite torque on '/Body' is ignored"},
        {"velocity",
         [&] {
             rb.setVelocity({0, 0, -inf});
         },
         "Physics: non-finite velocity on '/Body' is ignored"},
        {"ray direction",
         [&] {
             engine::RaycastHit hit;
             EXPECT_FALSE(world->Raycast({0, 0, 0}, {nan, 0, 1}, 10.0f, engine::kAllLayers, hit));
         },
         "Physics: ray cast with a non-finite origin, direction or distance is ignored"},
        {"ray origin",
         [&] {
             engine::RaycastHit hit;
             EXPECT_FALSE(world->Raycast({inf, 0, 0}, {0, 0, 1}, 10.0f, engine::kAllLayers, hit));
         },
         "Physics: ray cast with a non-finite origin, direction or distance is ignored"},
        {"position",
         [&] {
             o.transform().localPosition = {nan, 0, 0};
             // Three frames see the bad position, yet the message must be logged once, not once a
             // frame.
             run(3);
         },
         "Physics: '/Body' has a non-finite position; its body stays where it was"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both ray cases expect the same text, so entries left from the case before would spoil
        // the count.
        log->clear();
        c.call();
        EXPECT_EQ(log->count(c.error), 1);
        EXPECT_EQ(rb.velocity(), glm::vec3(1, 0, 0));
        EXPECT_EQ(rb.angularVelocity(), glm::vec3(0.0f));
    }
    // Once the position is finite again the body carries on from there.
    o.transform().localPosition = {0, 10, 0};
    // 50 frames of 0.02 s make one second, and at 1 unit per second x goes from 0 to about 1.
    run(50);
    EXPECT_NEAR(o.transform().position().x, 1.0f, 0.02f);
}

}  // namespace
}  // namespace physics_test
