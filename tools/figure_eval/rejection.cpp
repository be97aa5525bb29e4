/*
 * Generates synthetic drawings to learn from and turns recognition results into one acceptance
 * score per figure. The drawings are meant to be matched elsewhere; LearnThresholds sees only the
 * resulting Match lists. It first sets each threshold from the negatives, then lowers it if too
 * many of the figure's own drawings would fail, with `options.lowest` as the floor throughout.
 */
#include "rejection.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/gesture/figure_synth.h"

namespace figure_eval {

// Built on the first call and kept for the life of the program, so later calls return the same
// list.
const std::vector<engine::gesture::Figure>& TrainingScribbles() {
    // The evaluations draw their scribbles from seeds below 10^7; these lie far above.
    static const std::vector<engine::gesture::Figure> scribbles = [] {
        std::vector<engine::gesture::Figure> out;
        for (std::uint64_t i = 0; i < 2000; ++i) {
            out.push_back(engine::gesture::ToFigure(engine::gesture::SynthesizeScribble(0x5EED00000000ull + 7 * i)));
        }
        return out;
    }();
    return scribbles;
}

std::vector<engine::gesture::Figure> TrainingDrawings(const engine::gesture::GesturePattern& pattern, int count) {
    std::vector<engine::gesture::Figure> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(engine::gesture::ToFigure(
            engine::gesture::SynthesizeFigure(pattern, 0x7A1100000000ull + 13 * static_cast<std::uint64_t>(i))));
    }
    return out;
}

namespace {

bool PassesMargin(const Match& m, float margin) {
    return !(margin > 0.0f && m.runnerUpScore >= 0.0f && m.score - m.runnerUpScore < margin);
}

// The small addend pushes exact thousandths up too: 0.7234 and 0.723 both become 0.724, so the
// result lies above the score itself.
float RoundUp(float score) { return std::ceil(score * 1000.0f + 1e-3f) / 1000.0f; }

}  // namespace

std::map<std::string, float> LearnThresholds(const std::vector<std::string>& ids, const std::vector<Match>& negatives,
                                             const std::map<std::string, std::vector<Match>>& positives,
                                             const RejectionOptions& options) {
    // Scores of the negatives each figure would accept but for its threshold.
    std::map<std::string, std::vector<float>> near;
    for (const Match& n : negatives) {
        if (!n.id.empty() && PassesMargin(n, options.margin)) near[n.id].push_back(n.score);
    }
    // 2000 negatives, a budget of 0.04 and 10 figures give each a share of 8.
    const size_t share = ids.empty()
                             ? 0
                             : static_cast<size_t>(std::floor(options.budget * static_cast<double>(negatives.size()) /
                                                              static_cast<double>(ids.size())));
    std::map<std::string, float> out;
    for (const std::string& id : ids) {
        std::vector<float>& scores = near[id];
        std::sort(scores.begin(), scores.end(), std::greater<>());
        float threshold = options.lowest;
        // In descending order, index `share` is the first score too many: with a share of 8 it is
        // the ninth. A figure with no more scores than its share stays at `lowest`.
        if (scores.size() > share) {
            // Just above the first negative beyond the share, so that it and all below it fail.
            threshold = std::max(threshold, RoundUp(scores[share]));
        }
        if (const auto own = positives.find(id); own != positives.end()) {
            std::vector<float> kept;
            for (const Match& p : own->second) {
                if (p.id == id && PassesMargin(p, options.margin)) kept.push_back(p.score);
            }
            std::sort(kept.begin(), kept.end(), std::greater<>());
            // Rounded up, so 500 own drawings at 0.995 require 498 to pass, and kept[497] sets the
            // limit.
            const auto keep = static_cast<size_t>(std::ceil(options.keepOwn * static_cast<double>(kept.size())));
            if (keep > 0 && keep <= kept.size()) {
                // At or below the lowest score that must still pass.
                const float lenient = std::floor(kept[keep - 1] * 1000.0f) / 1000.0f;
                // Keeping own drawings outranks the share of negatives, and `lowest` outranks
                // both: 0.82 with a lenient 0.741 and a floor of 0.6 gives 0.741.
                threshold = std::max(options.lowest, std::min(threshold, lenient));
            }
        }
        // RoundUp can turn a score of 1 into 1.001, so the result is capped.
        out[id] = std::min(threshold, 1.0f);
    }
    return out;
}

}  // namespace figure_eval
