#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tween_service.h"

namespace {

// One frame of the tween phase with `count` running value tweens (target: at most 1 ms for 10,000).
void BM_AdvanceValueTweens(benchmark::State& state) {
    engine::Engine engine;
    auto& tweens = engine::TweenService::install(engine);
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<float> values(count);
    for (size_t i = 0; i < count; ++i)
        (void)tweens.Value(0.0f, 1.0f, 1.0f, [&values, i](float v) { values[i] = v; })
            .SetLoops(-1, engine::LoopType::Yoyo);
    engine.step(1.0f / 60.0f);  // sets the frame's game time that each advance uses
    for (auto _ : state) {
        tweens.frame(engine::FramePhase::Tweens);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_AdvanceValueTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same with transform tweens, each linked to its own object.
void BM_AdvanceTransformTweens(benchmark::State& state) {
    engine::Engine engine;
    auto& tweens = engine::TweenService::install(engine);
    const auto count = static_cast<size_t>(state.range(0));
    for (size_t i = 0; i < count; ++i) {
        auto& o = engine.CreateObject("o");
        (void)tweens.LocalMove(o.transform(), {1, 2, 3}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine.step(1.0f / 60.0f);
    for (auto _ : state) tweens.frame(engine::FramePhase::Tweens);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_AdvanceTransformTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
