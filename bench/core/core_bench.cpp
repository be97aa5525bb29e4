// Engine core figures: a frame of 10,000 updating objects, 100,000 routines resumed in one frame
// (beside the floor: a plain vector of coroutine handles), and loading a 1,000-object scene file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <filesystem>
#include <fstream>
#include <vector>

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

// The floor: bare coroutines that count and suspend, resumed from a plain vector of handles.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> h;
};

BareTask bareSleep(int& woke) {
    for (;;) {
        co_await std::suspend_always{};
        ++woke;
    }
}

struct PlainHandles {
    int woke = 0;
    std::vector<std::coroutine_handle<>> handles;
    explicit PlainHandles(int n) {
        for (int i = 0; i < n; ++i) handles.push_back(bareSleep(woke).h);
        for (auto h : handles) h.resume();  // up to the first wait, as a started routine
    }
    ~PlainHandles() {
        for (auto h : handles) h.destroy();
    }
    void frame() {
        for (auto h : handles) h.resume();
    }
};

void PlainHandleFloor100000InOneFrame(benchmark::State& state) {
    PlainHandles plain(100000);
    for (auto _ : state) plain.frame();
    benchmark::DoNotOptimize(plain.woke);
}
BENCHMARK(PlainHandleFloor100000InOneFrame)->Unit(benchmark::kMicrosecond);

// The floor's mean frame, in microseconds, measured in the same run as ours and by the same
// statistic as the time Google Benchmark reports for ours (the mean over its iterations): a best
// frame against a mean one would count every hiccup of the machine against ours only.
double plainHandleFloorMicros(int n) {
    PlainHandles plain(n);
    plain.frame();  // warm, as ours is before its timed frames
    constexpr int kFrames = 200;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) plain.frame();
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(plain.woke);
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / kFrames;
}

void Resume100000RoutinesInOneFrame(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < 1000; ++i) {
        auto& s = e.CreateObject("S" + std::to_string(i)).AddComponent<Sleeper>();
        for (int k = 0; k < 100; ++k) s.StartRoutine(s.sleep());
    }
    e.step(1.0f / 60.0f);
    for (auto _ : state) e.step(1.0f / 60.0f);
    state.counters["pending"] = static_cast<double>(e.scheduler().pendingRoutines());
    // Goal: within 3x of the plain-handle floor on the same machine.
    const double floor = plainHandleFloorMicros(100000);
    state.counters["floor"] = floor;
    state.counters["target"] = 3.0 * floor;  // us: scripts/bench compares
}
BENCHMARK(Resume100000RoutinesInOneFrame)->Unit(benchmark::kMicrosecond);

// The same engine frame with the same 1000 components and no routines: what of the figure above is
// the frame's own work rather than the routines'.
void FrameOf1000ComponentsWithoutRoutines(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < 1000; ++i) e.CreateObject("S" + std::to_string(i)).AddComponent<Sleeper>();
    e.step(1.0f / 60.0f);
    for (auto _ : state) e.step(1.0f / 60.0f);
}
BENCHMARK(FrameOf1000ComponentsWithoutRoutines)->Unit(benchmark::kMicrosecond);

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
