/*
 * Loads a small scene from JSON text and checks that field values, an axis name and a path to
 * another object's body arrive in the components. It then steps the scene to see that the loaded
 * hinge really holds the arm and limits its swing.
 */
#include "engine/physics/capsule_collider.h"
#include "engine/physics/hinge_joint.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

class SceneFile : public PhysicsFixture {};

// A ragdoll limb as a level file writes it: colliders, bodies and a joint by field name.
TEST_F(SceneFile, BodiesAndJointsLoadFromDesignerValues) {
    // The anchor is in the arm's own space: centre 1.5 minus 0.75 puts the shoulder at x = 0.75,
    // the capsule's inner end.
    engine.addSceneText("Limb", R"({"objects": [
      {"name": "Torso", "position": [0, 5, 0], "components": [
        {"type": "BoxCollider", "size": [1, 2, 1]},
        {"type": "RigidBody", "isKinematic": true}]},
      {"name": "Arm", "position": [1.5, 5, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "axis": "X"},
        {"type": "RigidBody", "mass": 0.65},
        {"type": "HingeJoint", "connectedBody": "/Torso", "anchor": [-0.75, 0, 0], "axis": [0, 0, 1],
         "useLimits": true, "lowerLimit": -80, "upperLimit": 80}]},
      {"name": "Zone", "position": [0, 0, 0], "components": [
        {"type": "SphereCollider", "radius": 3, "isTrigger": true}]}
    ]})");
    ASSERT_TRUE(engine.LoadSceneNow("Limb")) << log->texts().back();
    auto* arm = engine.Find("Arm");
    ASSERT_NE(arm, nullptr);
    auto* capsule = arm->GetComponent<engine::CapsuleCollider>();
    EXPECT_EQ(capsule->axis, engine::Axis::X);
    auto* hinge = arm->GetComponent<engine::HingeJoint>();
    EXPECT_EQ(hinge->connectedBody.get(), engine.Find("Torso")->GetComponent<engine::RigidBody>());
    // The zone has a collider but no body, hence three and two.
    EXPECT_EQ(world->colliderCount(), 3u);
    EXPECT_EQ(world->bodyCount(), 2u);

    run(100);
    EXPECT_TRUE(hinge->isConnected());
    // Held at the shoulder, limited to 80 degrees: it hangs below the shoulder but not straight down.
    const glm::vec3 shoulder = arm->transform().TransformPoint({-0.75f, 0, 0});
    EXPECT_NEAR(glm::distance(shoulder, glm::vec3(0.75f, 5, 0)), 0.0f, 0.1f);
    const glm::vec3 along = glm::normalize(arm->transform().TransformDirection({1, 0, 0}));
    // The arm starts along +x, so at the 80 degree limit y is -sin(80), about -0.985. The bounds
    // accept roughly 30 to 87 degrees of swing, which leaves the joint some give.
    EXPECT_LT(along.y, -0.5f);
    EXPECT_GT(along.y, -0.999f);
}

}  // namespace
}  // namespace physics_test
