#include <cmath>
#include <limits>

#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;

class Bodies : public PhysicsFixture {};

TEST_F(Bodies, ForcesChangeVelocityByMassAndMode) {
    struct Case {
        const char* label;
        float mass;
        ForceMode mode;
        float expectedAtOnce;  // y velocity right after the call
    };
    const Case cases[] = {
        {"impulse on 1 kg", 1.0f, ForceMode::Impulse, 15.0f},
        {"impulse on 3 kg", 3.0f, ForceMode::Impulse, 5.0f},
        {"velocity change ignores mass", 3.0f, ForceMode::VelocityChange, 15.0f},
        {"a force acts over the next step", 1.0f, ForceMode::Force, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto& o = box("Body", {0, 10, 0});
        auto& rb = body(o, {.mass = c.mass, .useGravity = false});
        rb.AddForce({0, 15, 0}, c.mode);
        EXPECT_NEAR(rb.velocity().y, c.expectedAtOnce, 1e-4);
        engine.DestroyImmediate(o);
    }

    // Under gravity, one step of 0.02 s later.
    auto& o = box("Falling", {0, 10, 0});
    auto& rb = body(o);
    rb.AddForce({0, 15, 0}, ForceMode::Impulse);
    run(1);
    EXPECT_NEAR(rb.velocity().y, 15.0f - 9.81f * 0.02f, 1e-3);
    EXPECT_GT(o.transform().position().y, 10.25f);
}

TEST_F(Bodies, FixedStepsFollowGameTime) {
    auto& o = box("Body", {0, 100, 0});
    auto& rb = body(o);
    // 1/60 s frames: 60 frames are 1 s of game time, 50 fixed steps.
    run(60, 1.0f / 60.0f);
    EXPECT_EQ(world->stepCount(), 50);

    // Time scale 0 freezes physics: no steps, no motion, even for a pushed body.
    engine.setTimeScale(0.0f);
    const glm::vec3 frozenAt = o.transform().position();
    const glm::vec3 v = rb.velocity();
    rb.AddForce({5, 0, 0}, ForceMode::Impulse);
    run(30, 1.0f / 60.0f);
    EXPECT_EQ(world->stepCount(), 50);
    EXPECT_EQ(o.transform().position(), frozenAt);
    EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-4);
    EXPECT_NEAR(rb.velocity().y, v.y, 1e-4);

    engine.setTimeScale(1.0f);
    run(2, 0.02f);
    EXPECT_EQ(world->stepCount(), 52);
    EXPECT_GT(o.transform().position().x, frozenAt.x);
}

TEST_F(Bodies, AddingABodyAtRunTimeMakesStaticCollidersMove) {
    box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    auto& crate = box("Crate", {0, 3, 0});
    run(10);
    EXPECT_EQ(crate.transform().position().y, 3.0f);  // static: stays in the air

    auto& rb = crate.AddComponent<engine::RigidBody>();
    rb.AddForce({0, 0, 4}, ForceMode::VelocityChange);
    run(100);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // fell and rests on the floor
    EXPECT_GT(crate.transform().position().z, 1.0f);

    // Kinematic bodies follow their transform and ignore forces and gravity.
    rb.isKinematic = true;
    rb.AddForce({0, 100, 0}, ForceMode::Impulse);
    crate.transform().localPosition = {2, 4, 2};
    run(10);
    EXPECT_EQ(crate.transform().position(), glm::vec3(2, 4, 2));
    // ... and become dynamic again with the same frame's call working at once.
    rb.isKinematic = false;
    rb.AddForce({0, 5, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb.velocity().y, 5.0f, 1e-4);
}

// Colliders join and leave a body's shape between steps; a ray cast or a body call in the same
// frame already sees the change, and the body's mass spreads over its current shape.
TEST_F(Bodies, CollidersJoiningOrLeavingABodyCountAtOnce) {
    auto& crate = engine.CreateObject("Crate");
    auto& rb = body(crate, {.isKinematic = true});
    crate.AddComponent<engine::BoxCollider>();
    run(1);
    auto rayAt = [&](float x) {
        engine::RaycastHit hit;
        const bool found = world->Raycast({x, 0, -5}, {0, 0, 1}, 100.0f, engine::kAllLayers, hit);
        return found ? hit.collider : nullptr;
    };
    ASSERT_NE(rayAt(0), nullptr);
    EXPECT_EQ(rayAt(3), nullptr);

    auto& wingObject = engine.CreateObject("Wing", &crate);
    wingObject.transform().localPosition = {3, 0, 0};
    auto& wing = wingObject.AddComponent<engine::BoxCollider>();
    EXPECT_EQ(rayAt(3), &wing);  // no step in between
    wing.setEnabled(false);
    EXPECT_EQ(rayAt(3), nullptr);
    wing.setEnabled(true);
    wing.setEnabled(false);
    wing.setEnabled(true);  // in and out twice within the frame: one part, where it should be
    EXPECT_EQ(rayAt(3), &wing);
    run(1);
    EXPECT_EQ(rayAt(3), &wing);
    EXPECT_EQ(world->colliderCount(), 2u);

    // Dynamic, a twist turns it less with the wing than without: the wing's inertia counts at once.
    rb.isKinematic = false;
    rb.useGravity = false;
    rb.AddTorque({0, 1, 0}, ForceMode::Impulse);
    const float withWing = rb.angularVelocity().y;
    wing.setEnabled(false);
    rb.setAngularVelocity(glm::vec3(0.0f));
    rb.AddTorque({0, 1, 0}, ForceMode::Impulse);
    EXPECT_GT(rb.angularVelocity().y, 2.0f * withWing);
}

TEST_F(Bodies, JointsHoldALimbToItsParent) {
    struct Case {
        const char* label;
        bool hinge;
    };
    for (const Case c : {Case{"hinge", true}, Case{"cone twist", false}}) {
        SCOPED_TRACE(c.label);
        // A kinematic torso and a dynamic arm hanging from a shoulder 1 unit to its side.
        auto& torso = box("Torso", {0, 5, 0});
        auto& torsoBody = body(torso, {.isKinematic = true});
        auto& arm = box("Arm", {2, 5, 0}, {2, 0.3f, 0.3f});
        body(arm, {.mass = 0.65f});
        engine::Joint* joint = nullptr;
        if (c.hinge) {
            auto& h = arm.AddComponent<engine::HingeJoint>();
            h.axis = {0, 0, 1};
            joint = &h;
        } else {
            auto& ct = arm.AddComponent<engine::ConeTwistJoint>();
            ct.axis = {1, 0, 0};
            joint = &ct;
        }
        joint->connectedBody = torsoBody.ref<engine::RigidBody>();
        joint->anchor = {-1, 0, 0};
        EXPECT_FALSE(joint->isConnected());
        run(100);
        EXPECT_TRUE(joint->isConnected());
        // The arm swung down but its shoulder end stays at the torso's side.
        const glm::vec3 shoulder = arm.transform().TransformPoint({-1, 0, 0});
        EXPECT_NEAR(glm::distance(shoulder, glm::vec3(1, 5, 0)), 0.0f, 0.1f);
        EXPECT_LT(arm.transform().position().y, 4.5f);

        // Removing the connected body frees the arm, which falls away.
        engine.DestroyImmediate(torso);
        EXPECT_FALSE(joint->isConnected());
        run(50);
        EXPECT_LT(arm.transform().position().y, 0.0f);
        engine.DestroyImmediate(arm);
    }
}

}  // namespace
}  // namespace physics_test
