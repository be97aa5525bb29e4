// Loading a level scene, from the request to the end of its first frame.
#include <benchmark/benchmark.h>

#include "app/setup.h"

namespace {

void LoadLevelSceneToFirstFrame(benchmark::State& state) {
    engine::EngineConfig config;
    config.assetsDir = SPELLWALK_SOURCE_DIR "/assets";
    config.types = app::allTypes();
    engine::Engine e(config);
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

}  // namespace
