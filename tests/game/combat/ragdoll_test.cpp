#include <gtest/gtest.h>

#include "game/combat/enemy_ragdoll.h"
#include "tests/game/game_fixture.h"
#include "tests/support/glm_expect.h"

namespace {

// A ragdoll turned a quarter about y (forward +x, right -z), with a mid-spine bone turned a quarter
// about x (forward -y, up +z) and another bone, floating apart without gravity.
struct Model {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* spine = nullptr;
    engine::SceneObject* arm = nullptr;
    EnemyRagdoll* ragdoll = nullptr;
};

class Ragdoll : public game_test::GameFixture {
protected:
    Ragdoll() { engine.service<engine::PhysicsWorld>()->setGravity(glm::vec3(0.0f)); }

    Model model(float x = 0.0f) {
        Model m;
        m.root = &object("Enemy model", nullptr, {x, 10, 0});
        m.root->transform().setLocalEulerAngles({0, 90, 0});
        m.root->AddComponent<engine::SphereCollider>().radius = 0.2f;
        m.spine = &bone(*m.root, "Spine", {0, 1, 0}, game_test::kMidSpine);
        m.spine->transform().setRotation(engine::Transform::fromEuler({90, 0, 0}));
        m.arm = &bone(*m.root, "Arm", {0, 0, 2}, 0);
        m.ragdoll = &m.root->AddComponent<EnemyRagdoll>();
        return m;
    }
    engine::SceneObject& bone(engine::SceneObject& root, const std::string& name, glm::vec3 local, int layer) {
        auto& o = object(name, &root, local, layer);
        o.AddComponent<engine::SphereCollider>().radius = 0.2f;
        o.AddComponent<engine::RigidBody>();
        return o;
    }
    static glm::vec3 velocityOf(engine::SceneObject& o) { return o.GetComponent<engine::RigidBody>()->velocity(); }
};

TEST_F(Ragdoll, BodiesStayFrozenUntilReleased) {
    const Model m = model();
    frames(1);
    ASSERT_EQ(m.ragdoll->bodies.size(), 3u);  // the added body and the two bones
    for (const auto& b : m.ragdoll->bodies) {
        EXPECT_TRUE(b->isKinematic);
        EXPECT_FLOAT_EQ(b->mass, 0.65f);
    }
    engine.service<engine::PhysicsWorld>()->setGravity(glm::vec3(0, -9.81f, 0));
    frames(10);
    test::expectNear(m.root->transform().position(), glm::vec3(0, 10, 0), 1e-5f);
}

// Impulses over the body's mass of 0.65 give the velocities at the release.
TEST_F(Ragdoll, ReleaseKnocksTheBodyByDirection) {
    struct Case {
        EnemyRagdoll::ForceDirection direction;
        glm::vec3 body;   // of the ragdoll's own body
        glm::vec3 spine;  // of the mid-spine bone
    };
    const float m = 0.65f;
    const std::vector<Case> cases = {
        // z: own forward x -60; spine forward x -40 then up x 30.
        {EnemyRagdoll::ForceDirection::z, glm::vec3(-60, 0, 0) / m, (glm::vec3(0, 40, 0) + glm::vec3(0, 0, 30)) / m},
        // y: own up x -60; spine up x -40 then right x -30.
        {EnemyRagdoll::ForceDirection::y, glm::vec3(0, -60, 0) / m, (glm::vec3(0, 0, -40) + glm::vec3(-30, 0, 0)) / m},
        // x: released only.
        {EnemyRagdoll::ForceDirection::x, glm::vec3(0), glm::vec3(0)},
    };
    float x = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        const Model m = model(x += 20.0f);
        m.ragdoll->direction = c.direction;
        frames(1);
        m.ragdoll->activateRigidbody = true;
        frames(1);  // released at the end of the frame that set the switch
        for (const auto& b : m.ragdoll->bodies) EXPECT_FALSE(b->isKinematic);
        test::expectNear(velocityOf(*m.root), c.body, 1e-3f);
        test::expectNear(velocityOf(*m.spine), c.spine, 1e-3f);
        test::expectNear(velocityOf(*m.arm), glm::vec3(0), 1e-3f);  // not on "MidSpine"
    }
}

}  // namespace
