// Recognition cost: a 64-point figure against the game's figure set, and against 16 classes of
// 9 templates each (human logs when present, synthetic scribble classes otherwise).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <limits>
#include <map>

#include "engine/gesture/cloud_distance.h"
#include "engine/gesture/detail/cloud_kernels.h"
#include "engine/gesture/figure_synth.h"
#include "engine/gesture/gesture_log.h"
#include "engine/gesture/pattern_set.h"
#include "engine/gesture/recognizer.h"

using namespace engine::gesture;

namespace {

// Both data folders hang off this path: the game's figures inside it, the gesture logs beside it
// through its parent.
const std::filesystem::path kRoot = SPELLWALK_SOURCE_DIR;

// Resamples a stroke to exactly `n` points by index (the input sizes of the benchmarks).
Stroke WithPoints(const Stroke& in, int n) {
    // Needs a non-empty stroke and `n` of at least 2, since both `in.size() - 1` and `n - 1` are
    // used below. A one-point stroke gives `n` copies of that point.
    Stroke out;
    for (int i = 0; i < n; ++i) {
        // Fractional index into `in`, spaced by index and not by arc length. With 127 points in
        // and 64 out the step is 126 / 63 = 2, so every second point is taken unchanged.
        const double f = static_cast<double>(i) * (in.size() - 1) / (n - 1);
        const size_t a = static_cast<size_t>(f);
        // The last `i` lands on the last point, where `a + 1` would run past the end; the clamp
        // makes `b` equal `a` there.
        const size_t b = std::min(a + 1, in.size() - 1);
        const float t = static_cast<float>(f - a);
        out.push_back({in[a].x + t * (in[b].x - in[a].x), in[a].y + t * (in[b].y - in[a].y)});
    }
    return out;
}

// Strokes are joined end to end before resampling, so the jump between two strokes becomes a
// segment that can receive points too.
Figure SingleStroke64(const TimedFigure& drawn) {
    Stroke all;
    for (const auto& s : ToFigure(drawn)) all.insert(all.end(), s.begin(), s.end());
    return {WithPoints(all, 64)};
}

// Shared timing loop of the two Recognize benchmarks. `inputs` must not be empty: the first pass
// reads `inputs[0]` and the wrap-around divides by its size.
void RunRecognitions(benchmark::State& state, const Recognizer& recognizer, const std::vector<Figure>& inputs) {
    size_t i = 0;
    long accepted = 0;
    for (auto _ : state) {
        const RecognitionResult r = recognizer.Recognize(inputs[i]);
        accepted += !r.isEmpty();
        benchmark::DoNotOptimize(r);
        i = (i + 1) % inputs.size();
    }
    // Counted after the loop, so the sum stays out of the measured time.
    state.counters["templates"] = 0;
    for (const auto& p : recognizer.patterns().patterns()) {
        state.counters["templates"] += static_cast<double>(p->matchTemplates().size());
    }
    // Share of recognitions that returned a non-empty result, whether or not the class was right:
    // 150 of 200 gives 0.75.
    state.counters["accepted"] = static_cast<double>(accepted) / state.iterations();
}

void BM_RecognizeGameSet(benchmark::State& state) {
    const PatternSetLoad load = LoadPatternDirectory(kRoot / "assets" / "figures");
    if (!load.ok()) {
        state.SkipWithError(load.error().c_str());
        return;
    }
    std::vector<Figure> inputs;
    // Inputs take the patterns in turn, so with 8 patterns each supplies 25. The numbers 1000 to
    // 1199 are fixed, which keeps the inputs comparable between runs.
    for (int i = 0; i < 200; ++i) {
        const auto& p = load.set.patterns()[i % load.set.size()];
        inputs.push_back(SingleStroke64(SynthesizeFigure(*p, 1000 + i)));
    }
    const Recognizer recognizer(load.set);
    RunRecognitions(state, recognizer, inputs);
}
BENCHMARK(BM_RecognizeGameSet);

// 16 classes x 9 templates; the 10th sample of each class is the input.
struct LargeSet {
    PatternSet set;
    // One held-out figure per class, in the order the classes were added to `set`.
    std::vector<Figure> inputs;
    bool human = false;
};

LargeSet MakeLargeSet() {
    LargeSet out;
    const auto folder = kRoot / ".." / "shared" / "datasets" / "unistroke" / "s02" / "medium";
    // A sorted map, so which 16 classes are picked depends on their names and not on the order the
    // logs are read.
    std::map<std::string, std::vector<Figure>> byClass;
    if (std::filesystem::exists(folder)) {
        for (const GestureSample& s : LoadGestureLogFolder(folder).samples) {
            byClass[s.className].push_back({s.points});
        }
    }
    // All or nothing: with 15 logged classes the logs are dropped and all 16 classes are
    // synthetic, never a mix.
    out.human = byClass.size() >= 16;
    if (!out.human) {
        byClass.clear();
        for (int c = 0; c < 16; ++c) {
            // A synthetic class: one random scribble drawn ten times with variation.
            const auto base = MakePattern("c" + std::to_string(c), {ToFigure(SynthesizeScribble(c))});
            for (int i = 0; i < 10; ++i) {
                // Class 2 uses 200 to 209, so no two classes share a number.
                byClass[base->id()].push_back(ToFigure(SynthesizeFigure(*base, 100 * c + i)));
            }
        }
    }
    for (auto& [name, figures] : byClass) {
        // A class needs ten figures: nine templates and the one read at index 9.
        if (out.set.size() == 16 || figures.size() < 10) continue;
        // Takes indices 0 to 8, which keeps the input figure out of its own class's templates.
        out.set.Add(MakePattern(name, {figures.begin(), figures.begin() + 9}));
        Stroke all;
        for (const auto& s : figures[9]) all.insert(all.end(), s.begin(), s.end());
        out.inputs.push_back({WithPoints(all, 64)});
    }
    return out;
}

void BM_Recognize16x9(benchmark::State& state) {
    const LargeSet large = MakeLargeSet();
    state.SetLabel(large.human ? "human templates" : "synthetic templates (no logs found)");
    const Recognizer recognizer(large.set);
    RunRecognitions(state, recognizer, large.inputs);
}
BENCHMARK(BM_Recognize16x9);

// Same set and inputs as BM_Recognize16x9, but timing `Classify` alone, so the two results can be
// set side by side.
void BM_Classify16x9(benchmark::State& state) {
    const LargeSet large = MakeLargeSet();
    const Recognizer recognizer(large.set);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizer.Classify(large.inputs[i]));
        i = (i + 1) % large.inputs.size();
    }
}
BENCHMARK(BM_Classify16x9);

void BM_PointCloudFromFigure(benchmark::State& state) {
    const Figure figure = SingleStroke64(SynthesizeScribble(3));
    for (auto _ : state) benchmark::DoNotOptimize(PointCloud::FromFigure(figure));
}
BENCHMARK(BM_PointCloudFromFigure);

void BM_CloudDistanceExact(benchmark::State& state) {
    // Both clouds are built before the loop, leaving only the distance in the measured time.
    const auto a = PointCloud::FromFigure(ToFigure(SynthesizeScribble(1)));
    const auto b = PointCloud::FromFigure(ToFigure(SynthesizeScribble(2)));
    state.SetLabel(detail::ActiveKernels().name);
    for (auto _ : state) benchmark::DoNotOptimize(CloudDistance(*a, *b));
}
BENCHMARK(BM_CloudDistanceExact);

// The portable kernel, what runs on processors without the vector forms.
void BM_CloudDistanceExactScalar(benchmark::State& state) {
    // The same two scribbles as in BM_CloudDistanceExact; change them together or the two timings
    // no longer compare.
    const auto a = PointCloud::FromFigure(ToFigure(SynthesizeScribble(1)));
    const auto b = PointCloud::FromFigure(ToFigure(SynthesizeScribble(2)));
    const auto distance = detail::ScalarKernels().distance;
    for (auto _ : state) {
        benchmark::DoNotOptimize(distance(*a, *b, std::numeric_limits<float>::infinity(), nullptr));
    }
}
BENCHMARK(BM_CloudDistanceExactScalar);

}  // namespace
