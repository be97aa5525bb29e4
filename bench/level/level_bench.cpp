// Loading a level scene, from the request to the end of its first frame; an idle frame of Level 1.
#include <benchmark/benchmark.h>

#include "app/setup.h"

namespace {

// The game's own assets and types, as a session starts with.
engine::EngineConfig gameConfig() {
    engine::EngineConfig config;
    config.assetsDir = SPELLWALK_SOURCE_DIR "/assets";
    config.types = app::allTypes();
    return config;
}

void LoadLevelSceneToFirstFrame(benchmark::State& state) {
    engine::Engine e(gameConfig());
    app::installServices(e, {});
    int level = 0;
    for (auto _ : state) {
        // Alternate two levels so every iteration really replaces the scene.
        const std::string name = "Level " + std::to_string(1 + (level++ % 2));
        if (!e.LoadSceneNow(name)) state.SkipWithError("load failed");
        e.step(1.0f / 60.0f);
    }
    state.counters["objects"] = static_cast<double>(e.objectCount());
}
BENCHMARK(LoadLevelSceneToFirstFrame)->Unit(benchmark::kMillisecond);

// One frame of Level 1 as it waits at the tap screen, before anything wakes: the first platform's
// enemies stand in their idle animation (their kinematic limbs move every frame), headless, every
// service's work and every component's, no drawing. Target: at most half of the 44.5 us this fight
// level cost while every frame derived every collider's pose and Bullet tested every resting body
// every step.
void IdleFrameOfLevel1(benchmark::State& state) {
    engine::Engine e(gameConfig());
    app::installServices(e, {});
    if (!e.LoadSceneNow("Level 1")) state.SkipWithError("load failed");
    for (int i = 0; i < 300; ++i) e.step(1.0f / 60.0f);  // settled, past the 2 s a body needs to fall asleep
    for (auto _ : state) e.step(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(e.objectCount());
    state.counters["target"] = 22.0;  // in the benchmark's unit: scripts/bench compares
}
BENCHMARK(IdleFrameOfLevel1)->Unit(benchmark::kMicrosecond);

}  // namespace
