/*
 * Casts rays along +z at a row of three unit boxes and checks which one is hit and what the hit
 * record then holds. SetUp places the row before each test, and no step is needed before the first
 * cast. The tests vary the layer mask, the length and the direction, then add a kinematic body in
 * front of the row and move it away.
 */
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::RaycastHit;

class Raycast : public PhysicsFixture {
protected:
    void SetUp() override {
        // Along +z from the origin: a trigger at 3, "Near" (Enemy) at 5, "Far" (Obsticles) at 10.
        box("Trigger", {0, 0, 3}, glm::vec3(1.0f), true).setLayer(8);
        box("Near", {0, 0, 5}).setLayer(8);
        box("Far", {0, 0, 10}).setLayer(9);
    }
};

TEST_F(Raycast, HitsTheNearestColliderOfTheMask) {
    struct Case {
        const char* label;
        uint32_t mask;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        // Measured to the near face, so a unit box centred at 5 is hit at 5 - 0.5 = 4.5 and one at
        // 10 at 9.5.
        float distance;
    };
    const uint32_t enemy = 1u << 8, obstacles = 1u << 9;
    // The trigger's near face is at 2.5 and its layer is in several of these masks, so only its
    // being a trigger keeps it from being the answer. A length of 4 goes past it and still ends
    // before 4.5.
    const Case cases[] = {
        {"all layers: the trigger is skipped", engine::kAllLayers, 100.0f, "Near", 4.5f},
        {"other layer only: passes the nearer one", obstacles, 100.0f, "Far", 9.5f},
        {"both named layers", enemy | obstacles, 100.0f, "Near", 4.5f},
        {"no layer", 0u, 100.0f, nullptr, 0.0f},
        {"short of the first", engine::kAllLayers, 4.0f, nullptr, 0.0f},
        {"reaches just the far face's layer", obstacles, 9.6f, "Far", 9.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        const bool got = world->Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask, hit);
        ASSERT_EQ(got, c.expected != nullptr);
        if (!got) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.object->name(), c.expected);
        EXPECT_EQ(&hit.collider->object(), hit.object);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3);
        // The normal points back towards the ray's origin.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4);
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

TEST_F(Raycast, DegenerateRaysHitNothing) {
    RaycastHit hit;
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, engine::kAllLayers, hit));
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 1}, 0.0f, engine::kAllLayers, hit));
    EXPECT_EQ(errorsStartingWith("Physics: "), 0);  // a zero-length ray is no error
    // The direction need not be unit length; the distance is in world units.
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 7}, 100.0f, engine::kAllLayers, hit));
    // Were the distance counted in lengths of the direction, it would be 4.5 / 7, about 0.64.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
}

TEST_F(Raycast, HitsBodiesAndMovedColliders) {
    // Its near face at 1.5 comes before both the trigger and "Near".
    auto& mover = box("Mover", {0, 0, 2});
    auto& rb = body(mover, {.isKinematic = true});
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::kAllLayers, hit));
    EXPECT_EQ(hit.object, &mover);
    EXPECT_EQ(hit.rigidbody, &rb);

    // Moved by code: seen after a sync (the next physics phase, or SyncTransforms now).
    mover.transform().localPosition = {5, 0, 2};
    // At x = 5 the box spans 4.5 to 5.5, clear of the ray, but the cast sees that only once the
    // new position is synced.
    world->SyncTransforms();
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::kAllLayers, hit));
    EXPECT_EQ(hit.object->name(), "Near");
}

}  // namespace
}  // namespace physics_test
