#pragma once
// The reference the game's recognizer is measured against: the point-cloud recognizer as the
// 2018 paper on it describes it, written plainly from that description. Figures are resampled to
// 32 points, scaled uniformly and centred; two clouds are compared by greedy weighted matching
// of squared distances from every sqrt(n)-th starting point in both directions. A 64 x 64 look-up
// table per cloud (the index of its point nearest to each cell) gives cheap lower bounds for every
// start, and a matching stops as soon as its running sum passes the best so far.
//
// It is not tuned and not used by the game: only figure_eval and its tests run it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/gesture/point_cloud.h"

namespace figure_eval {

class ReferenceQ {
public:
    static constexpr int kPoints = 32;
    static constexpr int kGrid = 64;

    // A normalised figure with its look-up table.
    struct Cloud {
        std::array<float, kPoints> x{}, y{};            // centred, larger side 1
        std::array<std::uint8_t, kGrid * kGrid> lut{};  // nearest point per cell
    };
    // Empty for a figure without extent.
    [[nodiscard]] static std::optional<Cloud> Prepare(const engine::gesture::Figure& figure);

    // Distance of two clouds (0 for identical ones), the smallest greedy cost over the starts and
    // both directions; stops early once no start can beat `minSoFar`.
    [[nodiscard]] static float Distance(const Cloud& candidate, const Cloud& tmpl, float minSoFar);
    // A score in [0, 1] from a distance (the game's former mapping: 1 - rms / 0.4), so the same
    // acceptance numbers can be applied to both recognizers.
    [[nodiscard]] static float Score(float distance);

    // Templates: clouds labelled with a class index.
    void Clear() { templates_.clear(); }
    void Add(int label, const Cloud* cloud) { templates_.push_back({label, cloud}); }

    struct Answer {
        int best = -1;  // label of the nearest template, -1 without templates
        float bestDistance = 0.0f;
        int runnerUp = -1;  // nearest label other than `best`, -1 if none
        float runnerUpDistance = 0.0f;
    };
    // The nearest label; with `runnerUp` also the nearest other label (costs more: fewer
    // templates can be skipped).
    [[nodiscard]] Answer Classify(const Cloud& candidate, bool runnerUp) const;

private:
    struct Entry {
        int label;
        const Cloud* cloud;
    };
    std::vector<Entry> templates_;
};

}  // namespace figure_eval
