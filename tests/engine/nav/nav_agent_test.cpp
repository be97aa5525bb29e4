#include "engine/nav/nav_agent.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/engine_types.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace {

// A 20 x 20 floor whose top is at y = 0, with a wall across it (a gap at z > 4) and a surface
// on the floor's parent object.
class Nav : public ::testing::Test {
protected:
    Nav() {
        engine::registerEngineTypes(engine.types());
        log = std::make_shared<engine::CaptureSink>();
        engine.log().addSink(log);
        engine::PhysicsWorld::install(engine);
        nav = &engine::Navigation::install(engine);
        level = &engine.CreateObject("Platform");
        solid("Floor", {0, -0.5f, 0}, {20, 1, 20});
        solid("Wall", {0, 1, -3}, {1, 2, 14});
        surface = &level->AddComponent<engine::NavSurface>();
    }

    engine::SceneObject& solid(const char* name, glm::vec3 pos, glm::vec3 size) {
        auto& o = engine.CreateObject(name, level);
        o.transform().localPosition = pos;
        o.AddComponent<engine::BoxCollider>().size = size;
        return o;
    }

    engine::NavAgent& agentAt(glm::vec3 pos, float stoppingDistance) {
        auto& o = engine.CreateObject("Enemy");
        o.transform().localPosition = pos;
        auto& a = o.AddComponent<engine::NavAgent>();
        a.stoppingDistance = stoppingDistance;
        return a;
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.step(1.0f / 60.0f);
    }

    engine::Engine engine;
    std::shared_ptr<engine::CaptureSink> log;
    engine::Navigation* nav = nullptr;
    engine::SceneObject* level = nullptr;
    engine::NavSurface* surface = nullptr;
};

TEST_F(Nav, AgentWalksRoundTheWallAndStopsAtItsStoppingDistance) {
    ASSERT_TRUE(surface->Build());
    EXPECT_GT(surface->polygonCount(), 0);
    EXPECT_EQ(nav->areaCount(), 1u);

    auto& agent = agentAt({-6, 0, -6}, 2.0f);
    const glm::vec3 target(6, 0, -6);  // straight through the wall; the way round is via z > 4
    ASSERT_TRUE(agent.SetDestination(target));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 20.0f);  // round the wall, not the 12 straight across
    run(60);
    EXPECT_GT(glm::length(agent.velocity()), 3.0f);  // up to speed (3.5)

    run(600);
    const glm::vec3 at = agent.transform().position();
    EXPECT_NEAR(glm::distance(at, target), 2.0f, 0.2f);
    EXPECT_NEAR(at.y, 0.0f, 0.2f);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.remainingDistance(), 2.0f, 0.2f);
    // It turned to face its last direction of travel (down the far side of the wall towards -z).
    EXPECT_LT(agent.transform().forward().z, -0.5f);
    EXPECT_FALSE(log->contains("Navigation:", engine::LogLevel::Error));
}

TEST_F(Nav, StoppedAgentHoldsItsPlaceAndResumes) {
    ASSERT_TRUE(surface->Build());
    auto& agent = agentAt({-6, 0, 6}, 0.5f);
    ASSERT_TRUE(agent.SetDestination({6, 0, 6}));
    run(60);
    agent.isStopped = true;
    run(1);
    const glm::vec3 held = agent.transform().position();
    const float left = agent.remainingDistance();
    run(120);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(agent.remainingDistance(), left);

    agent.Resume();
    run(600);
    EXPECT_NEAR(glm::distance(agent.transform().position(), glm::vec3(6, 0, 6)), 0.5f, 0.1f);

    // Game time stands still at time scale 0, and so does the agent.
    ASSERT_TRUE(agent.SetDestination({-6, 0, 6}));
    engine.setTimeScale(0.0f);
    const glm::vec3 frozen = agent.transform().position();
    run(60);
    EXPECT_EQ(agent.transform().position(), frozen);
}

TEST_F(Nav, OffAreaAgentLogsAndStaysPut) {
    ASSERT_TRUE(surface->Build());
    struct Case {
        const char* label;
        glm::vec3 start;
    };
    for (const Case c : {Case{"far beside the floor", {40, 0, 0}}, Case{"high above it", {0, 30, 0}}}) {
        SCOPED_TRACE(c.label);
        log->clear();
        auto& agent = agentAt(c.start, 0.0f);
        EXPECT_FALSE(agent.SetDestination({0, 0, 6}));
        EXPECT_EQ(log->count("Navigation: agent '/Enemy' is not on a walkable area; it stays put"), 1);
        EXPECT_FALSE(agent.hasPath());
        run(60);
        EXPECT_EQ(agent.transform().position(), c.start);
        EXPECT_EQ(agent.remainingDistance(), 0.0f);
        engine.DestroyImmediate(agent.object());
    }
}

TEST_F(Nav, NoAreaBeforeTheBuildAndNoneAfterTheSurfaceGoes) {
    auto& agent = agentAt({-6, 0, 6}, 0.0f);
    EXPECT_FALSE(agent.SetDestination({6, 0, 6}));  // not built yet
    ASSERT_TRUE(surface->Build());
    EXPECT_TRUE(agent.SetDestination({6, 0, 6}));

    surface->setEnabled(false);
    EXPECT_EQ(nav->areaCount(), 0u);
    run(10);
    EXPECT_FALSE(agent.hasPath());  // it noticed and found nothing to walk on
    surface->setEnabled(true);
    EXPECT_EQ(nav->areaCount(), 1u);
    glm::vec3 p;
    EXPECT_TRUE(nav->SamplePosition({0, 3, 8}, 4.0f, p));
    EXPECT_NEAR(p.y, 0.0f, 0.2f);
    EXPECT_FALSE(nav->SamplePosition({0, 0, 0}, 0.4f, p));  // inside the wall

    // Removing the agent frees it.
    EXPECT_EQ(nav->agentCount(), 1u);
    engine.Destroy(agent.object());
    run(1);
    EXPECT_EQ(nav->agentCount(), 0u);
}

TEST_F(Nav, BuildLeavesOutMovingAndTriggerColliders) {
    // A surface over only a falling crate and a trigger volume has nothing to build on.
    auto& loose = engine.CreateObject("Loose");
    auto& crate = engine.CreateObject("Crate", &loose);
    crate.AddComponent<engine::BoxCollider>().size = {10, 1, 10};
    crate.AddComponent<engine::RigidBody>();
    auto& zone = engine.CreateObject("Zone", &loose);
    auto& trigger = zone.AddComponent<engine::BoxCollider>();
    trigger.size = {10, 1, 10};
    trigger.isTrigger = true;
    auto& s = loose.AddComponent<engine::NavSurface>();
    EXPECT_FALSE(s.Build());
    EXPECT_EQ(log->count("Navigation: surface '/Loose' built no walkable area: no static colliders to build on"), 1);
    EXPECT_FALSE(s.isBuilt());

    // A kinematic body counts as floor.
    crate.GetComponent<engine::RigidBody>()->isKinematic = true;
    EXPECT_TRUE(s.Build());
}

}  // namespace
