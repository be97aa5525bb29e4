// One frame of a platform where N walking enemies (the game's template, with their models,
// kinematic ragdoll bodies and floating health bars) walk up to the player over the floor's
// walkable area: their approach routines, agents, animation, physics, bar placement and the rest
// of the frame, without rendering. Target: at most 1 ms at 50.

#include <benchmark/benchmark.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/setup.h"
#include "engine/nav/nav_agent.h"
#include "game/combat/enemy.h"
#include "game/game_types.h"
#include "game/level/game_manager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// The walk starts 1 s after the wake-up; from 13 to 17 units away the enemies walk on for well over
// the measured frames before the first stops at 8.
constexpr int kWarmUpFrames = 65;
constexpr int kMeasuredFrames = 90;

std::string approachScene(int enemies) {
    using nlohmann::json;
    json ring = json::array();
    for (int i = 0; i < enemies; ++i) {
        const float angle = 0.9f * static_cast<float>(i);  // spread round the player, not in a line
        const float r = 13.0f + 4.0f * static_cast<float>(i % 5) / 4.0f;
        ring.push_back({{"template", "enemies/Walker"},
                        {"name", "Enemy " + std::to_string(i)},
                        {"position", {r * std::sin(angle), 0, r * std::cos(angle)}}});
    }
    json scene = {
        {"objects",
         {{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}},
          {{"name", "Player"},
           {"tag", "Player"},
           {"layer", "Player"},
           {"position", {0, 1, 0}},
           {"components",
            {{{"type", "RigidBody"}, {"isKinematic", true}},
             {{"type", "CapsuleCollider"}},
             {{"type", "playerHealth"}, {"healthSystem", {{"totalHealth", 100}}}}}},
           {"children",
            {{{"name", "Main Camera"},
              {"tag", "MainCamera"},
              {"position", {0, 2.2, -5}},
              {"components", {{{"type", "Camera"}}}}}}}},
          {{"name", "Platform"},
           {"components",
            {{{"type", "platformManager"}, {"enemies", "/Platform/Enemies"}, {"bakerFloorArea", "/Platform/Floor"}}}},
           {"children",
            {{{"name", "Floor"},
              {"layer", "Ground"},
              {"position", {0, -0.5, 0}},
              {"scale", {60, 1, 60}},
              {"components",
               {{{"type", "BoxCollider"}}, {{"type", "NavSurface"}}, {{"type", "bakeArea"}, {"floorStartUp", true}}}}},
             {{"name", "Enemies"}, {"children", ring}}}}}}}};
    return scene.dump();
}

void WalkingEnemiesApproach(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::EngineConfig config;
    config.assetsDir = SPELLWALK_SOURCE_DIR "/assets";
    config.types = app::allTypes();
    engine::Engine e(config);
    app::installServices(e, {});
    e.addSceneText("Approach", approachScene(count));

    int left = 0;
    auto startEpisode = [&] {
        game::resetProcessState();
        if (!e.LoadSceneNow("Approach")) state.SkipWithError("the scene did not load");
        GameManager::instance->LevelStarted = true;
        for (int i = 0; i < kWarmUpFrames; ++i) e.step(kDt);
        left = kMeasuredFrames;
    };
    for (auto _ : state) {
        if (left == 0) {
            state.PauseTiming();
            startEpisode();
            state.ResumeTiming();
        }
        e.step(kDt);
        --left;
    }
    // Still walking at the last measured frame: the frames measured were frames of an approach.
    int walking = 0;
    for (auto* agent : e.FindAll<engine::NavAgent>())
        if (agent->hasPath() && !agent->isStopped) ++walking;
    state.counters["enemies"] = count;
    state.counters["walking"] = walking;
    if (state.range(0) == 50) state.counters["target"] = 1000.0;  // us: scripts/bench compares
}
BENCHMARK(WalkingEnemiesApproach)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
