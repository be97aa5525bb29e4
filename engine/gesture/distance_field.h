#pragma once
// Look-up table kept by every template, built once when the template is made: for every cell of
// a kFieldCells x kFieldCells lattice over [-1, 1]^2, a lower bound of the distance from any
// position in the cell to the nearest point of the cloud (the distance to the cell's box, not its
// centre, so a cell next to a point bounds close to 0 rather than less than 0). Distances are
// quantised downward in steps of kFieldCap / 255 and capped at kFieldCap: a cap is still a lower
// bound, and only near distances decide whether a template can be ruled out.
//
// A candidate's points are looked up in each template's table, which bounds the cloud distance
// from below (see DistanceLowerBound), so nothing is built per drawing but the cells of its points.

#include <array>
#include <cstdint>

#include "engine/gesture/point_cloud.h"

namespace engine::gesture {

inline constexpr int kFieldCells = 64;
inline constexpr float kFieldCap = 0.5f;

class DistanceField {
public:
    explicit DistanceField(const PointCloud& cloud);

    [[nodiscard]] static int CellOf(float x, float y) {
        const auto coordinate = [](float v) {
            const int c = static_cast<int>((v + 1.0f) * (0.5f * kFieldCells));
            return c < 0 ? 0 : (c >= kFieldCells ? kFieldCells - 1 : c);
        };
        return coordinate(y) * kFieldCells + coordinate(x);
    }
    // Lower bound of the distance from a point in `cell` to the nearest cloud point, in steps of
    // kStep: the distance is at least code * kStep.
    [[nodiscard]] std::uint8_t Code(int cell) const { return steps_[cell]; }
    static constexpr float kStep = kFieldCap / 255.0f;
    // A code as a distance to rely on: shaved so float rounding never lifts a sum of them above
    // the exact distance.
    static constexpr float kFloorPerCode = kStep * 0.9999f;

private:
    std::array<std::uint8_t, kFieldCells * kFieldCells> steps_{};
};

// Cells of a candidate's points, looked up in every template's field.
using FieldCells = std::array<std::uint16_t, kCloudSize>;
[[nodiscard]] FieldCells CellsOf(const PointCloud& cloud);

// Lower bound of CloudDistance(candidate, template) from the template's field and the cells of
// the candidate's points, in O(n) table reads: every point of the candidate costs at least its
// flat distance to the nearest template point. Shaved so float rounding never lifts it above the
// exact distance.
[[nodiscard]] float DistanceLowerBound(const DistanceField& templateField, const FieldCells& cells);

// The same bound for many templates at once, from their tables laid side by side: `rows[i]`
// points at the codes of candidate point i's cell, one byte per template, and must be readable
// for `count` rounded up to a multiple of kBoundBatch. Writes `count` bounds to `out`. Reading
// one candidate cell for all templates touches a few cache lines instead of one per template.
inline constexpr int kBoundBatch = 16;
void DistanceLowerBounds(const std::array<const std::uint8_t*, kCloudSize>& rows, int count, float* out);

}  // namespace engine::gesture
