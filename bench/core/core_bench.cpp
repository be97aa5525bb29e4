// Engine core figures: a frame of 10,000 updating objects, 100,000 routines resumed in one frame,
// and loading a 1,000-object scene file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace {

struct Mover : engine::Component {
    float speed = 1.0f;
    void Update() override { transform().localPosition.x += speed * engine().deltaTime(); }
};

struct Sleeper : engine::Component {
    int woke = 0;
    engine::Routine sleep() {
        for (;;) {
            co_await engine::NextFrame{};
            ++woke;
        }
    }
};

void FrameWith10000UpdatingObjects(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < 10000; ++i) e.CreateObject("O" + std::to_string(i)).AddComponent<Mover>();
    e.step(1.0f / 60.0f);  // Start hooks
    for (auto _ : state) e.step(1.0f / 60.0f);
}
BENCHMARK(FrameWith10000UpdatingObjects)->Unit(benchmark::kMicrosecond);

void Resume100000RoutinesInOneFrame(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < 1000; ++i) {
        auto& s = e.CreateObject("S" + std::to_string(i)).AddComponent<Sleeper>();
        for (int k = 0; k < 100; ++k) s.StartRoutine(s.sleep());
    }
    e.step(1.0f / 60.0f);
    for (auto _ : state) e.step(1.0f / 60.0f);
    state.counters["pending"] = static_cast<double>(e.scheduler().pendingRoutines());
}
BENCHMARK(Resume100000RoutinesInOneFrame)->Unit(benchmark::kMicrosecond);

struct Tagged : engine::Component {
    float health = 100.0f;
    engine::Ref<engine::SceneObject> target;
};

void Load1000ObjectSceneFile(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("spellwalk-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    {
        std::ofstream(dir / "project.json") << R"({"scenes": ["Big"]})";
        std::ofstream out(dir / "scenes" / "Big.json");
        out << "{\"objects\": [";
        for (int i = 0; i < 250; ++i) {
            if (i) out << ",";
            out << "{\"name\": \"Group" << i << "\", \"position\": [" << i << ", 0, 0], \"children\": [";
            for (int k = 0; k < 3; ++k) {
                if (k) out << ",";
                out << "{\"name\": \"Item" << k << "\", \"tag\": \"Enemy\", \"rotation\": [0, " << k * 30
                    << ", 0], \"components\": [{\"type\": \"BenchTagged\", \"health\": 50, \"target\": \"/Group" << i
                    << "\"}]}";
            }
            out << "]}";
        }
        out << "]}";
    }
    engine::EngineConfig config;
    config.assetsDir = dir;
    engine::Engine e(config);
    e.types().add<Tagged>("BenchTagged").field("health", &Tagged::health).field("target", &Tagged::target);
    for (auto _ : state) {
        if (!e.LoadSceneNow("Big")) state.SkipWithError("load failed");
    }
    state.counters["objects"] = static_cast<double>(e.objectCount());
    std::filesystem::remove_all(dir);
}
BENCHMARK(Load1000ObjectSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
