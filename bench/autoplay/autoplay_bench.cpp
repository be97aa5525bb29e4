// The autoplay player through all twenty levels at the normal frame time, headless: how many times
// faster than real time the game runs (counter x_real_time). Aim: at least 200x.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/autoplay/autoplay.h"

namespace {

void AutoplayTwentyLevels(benchmark::State& state) {
    app::AutoplayOptions options;
    options.progress = false;
    double game = 0.0, wall = 0.0;
    for (auto _ : state) {
        std::ostringstream out;
        const app::AutoplayResult r = app::autoplay(options, out);
        if (!r.allFinished()) return state.SkipWithError("a level was not finished");
        game += r.gameSeconds;
        wall += r.wallSeconds;
    }
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0.0;
    state.counters["game_seconds"] = game / static_cast<double>(state.iterations());
    // 200x real time: the play's game time over 200, in seconds (the benchmark's unit); scripts/bench compares.
    state.counters["target"] = game / static_cast<double>(state.iterations()) / 200.0;
}
BENCHMARK(AutoplayTwentyLevels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
