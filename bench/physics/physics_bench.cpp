// Ray casts among many colliders and steps of many dynamic bodies.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace {

// 1,000 static boxes on a 10 x 10 x 10 lattice, 4 units apart, over several layers; rays cross
// the lattice in varying directions.
void BM_RaycastAmong1000Colliders(benchmark::State& state) {
    engine::Engine e;
    auto& world = engine::PhysicsWorld::install(e);
    for (int i = 0; i < 1000; ++i) {
        auto& o = e.CreateObject("Box");
        o.setLayer(i % 4);
        o.transform().localPosition = glm::vec3(i % 10, (i / 10) % 10, i / 100) * 4.0f;
        o.AddComponent<engine::BoxCollider>();
    }
    e.step(0.02f);
    engine::RaycastHit hit;
    int n = 0, hits = 0;
    for (auto _ : state) {
        const float a = float(n % 97) / 97.0f;
        const glm::vec3 origin(-5.0f, 18.0f * a, 18.0f * (1.0f - a));
        const glm::vec3 dir(1.0f, 0.2f * (a - 0.5f), 0.1f);
        hits += world.Raycast(origin, dir, 100.0f, (1u << 1) | (1u << 2), hit) ? 1 : 0;
        ++n;
    }
    state.counters["hitRate"] = double(hits) / double(std::max(n, 1));
}
BENCHMARK(BM_RaycastAmong1000Colliders)->Unit(benchmark::kMicrosecond);

// 200 dynamic boxes and balls tumbling in a walled pit: one fixed step per iteration.
void BM_StepWith200DynamicBodies(benchmark::State& state) {
    engine::Engine e;
    auto& world = engine::PhysicsWorld::install(e);
    auto wall = [&](glm::vec3 pos, glm::vec3 size) {
        auto& o = e.CreateObject("Wall");
        o.transform().localPosition = pos;
        o.AddComponent<engine::BoxCollider>().size = size;
    };
    wall({0, -0.5f, 0}, {20, 1, 20});
    wall({-10, 5, 0}, {1, 10, 20});
    wall({10, 5, 0}, {1, 10, 20});
    wall({0, 5, -10}, {20, 10, 1});
    wall({0, 5, 10}, {20, 10, 1});
    std::vector<engine::RigidBody*> bodies;
    std::vector<glm::vec3> starts;
    for (int i = 0; i < 200; ++i) {
        auto& o = e.CreateObject("Body");
        starts.emplace_back(float(i % 10) * 1.6f - 7.0f, 1.0f + float(i / 100) * 1.5f + float(i % 3) * 0.3f,
                            float((i / 10) % 10) * 1.6f - 7.0f);
        o.transform().localPosition = starts.back();
        if (i % 2)
            o.AddComponent<engine::BoxCollider>();
        else
            o.AddComponent<engine::SphereCollider>();
        bodies.push_back(&o.AddComponent<engine::RigidBody>());
    }
    // Each round drops the bodies from their start and lets them pile up for 2 s, so the measured
    // steps mix falling, impacts and resting contacts; bodies never get the time to fall asleep.
    int stepInRound = 0;
    for (auto _ : state) {
        if (stepInRound == 100) {
            state.PauseTiming();
            for (size_t i = 0; i < bodies.size(); ++i) {
                bodies[i]->object().transform().localPosition = starts[i];
                bodies[i]->object().transform().localRotation = glm::quat(1, 0, 0, 0);
                bodies[i]->setVelocity(glm::vec3(0.0f));
                bodies[i]->setAngularVelocity(glm::vec3(0.0f));
            }
            stepInRound = 0;
            state.ResumeTiming();
        }
        e.step(0.02f);  // one fixed step per frame
        ++stepInRound;
    }
    state.counters["bodies"] = double(world.bodyCount());
}
BENCHMARK(BM_StepWith200DynamicBodies)->Unit(benchmark::kMicrosecond);

// Loading a scene of one object with N box colliders (a 100-wide grid of unit boxes), with and
// without a rigid body, up to the end of the first frame: the cost should grow in proportion to N.
void BM_SetUpBoxCollidersOnOneObject(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool withBody = state.range(1) != 0;
    std::string scene = R"({"objects": [{"name": "Compound", "components": [)";
    if (withBody) scene += R"({"type": "RigidBody", "isKinematic": true}, )";
    for (int i = 0; i < n; ++i) {
        if (i) scene += ", ";
        scene += R"({"type": "BoxCollider", "center": [)" + std::to_string(i % 100) + ", " + std::to_string(i / 100) +
                 ", 0]}";
    }
    scene += "]}]}";
    const auto types = std::make_shared<engine::TypeRegistry>();
    engine::registerEngineTypes(*types);
    for (auto _ : state) {
        engine::Engine e{engine::EngineConfig{.types = types}};
        engine::PhysicsWorld::install(e);
        e.addSceneText("Boxes", scene);
        if (!e.LoadSceneNow("Boxes")) state.SkipWithError("the scene did not load");
        e.step(0.02f);
    }
    state.SetComplexityN(n);
    state.counters["secondsPerCollider"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetUpBoxCollidersOnOneObject)
    ->ArgsProduct({{1000, 3000, 10000}, {0, 1}})
    ->ArgNames({"colliders", "body"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
