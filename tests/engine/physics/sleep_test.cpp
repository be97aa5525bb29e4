// Bodies at rest fall asleep and static colliders sleep between moves, so an idle scene costs its
// pairs nothing; whatever moves, by itself or through an ancestor, is still placed and still met.
#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

class Sleep : public PhysicsFixture {};

TEST_F(Sleep, WhatMovesIsStillMetBesideASleepingKinematicBody) {
    auto& walker = box("Walker", {0, 0, 0});
    body(walker, {.isKinematic = true});
    auto& walkerLog = walker.AddComponent<ContactLog>();
    // A trigger on a child of a mover: only its ancestor moves.
    auto& carrier = engine.CreateObject("Carrier");
    carrier.transform().localPosition = {20, 0, 0};
    auto& gate = box("Gate", {0, 0, 0}, glm::vec3(2.0f), true);
    gate.SetParent(&carrier, false);
    auto& gateLog = gate.AddComponent<ContactLog>();
    auto& door = box("Door", {0, 0, -20}, glm::vec3(2.0f), true);

    run(150);  // 3 s at rest: asleep (kinematic bodies still report awake)
    ASSERT_TRUE(walkerLog.triggers.empty());

    carrier.transform().localPosition = {0, 0, 0};
    run(2);
    EXPECT_EQ(walkerLog.triggers, std::vector<std::string>{"Gate"});
    EXPECT_EQ(gateLog.triggers, std::vector<std::string>{"Walker"});

    run(150);
    EXPECT_EQ(walkerLog.triggers.size(), 1u) << "a sleeping pair does not begin again";

    walker.transform().localPosition = {0, 0, -20};  // the sleeper moved by code, into the door
    run(2);
    EXPECT_EQ(walkerLog.triggers, (std::vector<std::string>{"Gate", "Door"}));
    (void)door;
}

TEST_F(Sleep, AStaticColliderFollowsItsAncestorsEvenWhileEverythingSleeps) {
    auto& root = engine.CreateObject("Root");
    auto& arm = engine.CreateObject("Arm", &root);
    auto& wall = box("Wall", {0, 0, 0});
    wall.SetParent(&arm, false);
    run(10);
    engine::RaycastHit h;
    ASSERT_TRUE(world->Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, ~0u, h));
    struct Move {
        const char* what;
        std::function<void()> apply;
        glm::vec3 probe;  // where the wall now is
        float top;        // the height of its top face
    };
    const std::vector<Move> moves = {
        {"the root moves",
         [&] {
             root.transform().localPosition = {5, 0, 0};
         },
         {5, 0, 0},
         0.5f},
        {"the arm moves",
         [&] {
             arm.transform().localPosition = {0, 0, 3};
         },
         {5, 0, 3},
         0.5f},
        {"the root grows", [&] { root.transform().localScale = glm::vec3(2.0f); }, {5, 0, 6}, 1.0f},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.apply();
        run(2);
        EXPECT_NEAR(wall.transform().position().x, m.probe.x, 1e-4f);
        EXPECT_NEAR(wall.transform().position().z, m.probe.z, 1e-4f);
        ASSERT_TRUE(world->Raycast(m.probe + glm::vec3(0, 10, 0), {0, -1, 0}, 20.0f, ~0u, h));
        EXPECT_EQ(&h.collider->object(), &wall);
        EXPECT_NEAR(h.point.y, m.top, 1e-3f);
    }
}

}  // namespace
}  // namespace physics_test
