#pragma once
// Normalised point clouds and the distance between two of them, the core of the recognizer.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace engine::gesture {

// One sampled position of a drawn figure. Units are free (screen pixels in the game); only the
// shape matters. Pattern files and the synthesiser use screen convention: y grows downward.
struct Point {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const Point&, const Point&) = default;
};

// A stroke is the path of one finger-down to finger-up; a figure is all strokes of one drawing.
using Stroke = std::vector<Point>;
using Figure = std::vector<Stroke>;

// Points per normalised cloud. 32 keeps the matching cost low with no measurable accuracy loss
// against 64 on the human unistroke logs.
inline constexpr int kCloudSize = 32;

// A figure resampled to kCloudSize points evenly spaced along its strokes (gaps between strokes
// not counted), translated so its centroid is the origin and scaled uniformly so its larger side
// spans 1; every coordinate lies in [-1, 1]. Stroke order, count and direction are forgotten.
class PointCloud {
public:
    // Builds the cloud of a figure. Non-finite coordinates are dropped first. Empty when nothing
    // with an extent is left: no points, one point, all points identical.
    [[nodiscard]] static std::optional<PointCloud> FromFigure(const Figure& figure);

    [[nodiscard]] float x(int i) const { return xs_[i]; }
    [[nodiscard]] float y(int i) const { return ys_[i]; }
    [[nodiscard]] const float* xs() const { return xs_.data(); }
    [[nodiscard]] const float* ys() const { return ys_.data(); }

private:
    PointCloud() = default;
    // Structure of arrays so the all-pairs distance loop vectorises.
    alignas(32) std::array<float, kCloudSize> xs_{};
    alignas(32) std::array<float, kCloudSize> ys_{};
};

// Look-up table kept by every template, built once when the template is made: for every cell of
// a kFieldCells x kFieldCells lattice over [-1, 1]^2, a lower bound of the distance from any
// position in the cell to the nearest point of the cloud (the distance to the cell's box, not its
// centre, so a cell next to a point bounds close to 0 rather than less than 0). Distances are
// quantised downward in steps of kFieldCap / 255 and capped at kFieldCap: a cap is still a lower
// bound, and only near distances decide whether a template can be ruled out.
//
// A candidate's points are looked up in each template's table, which bounds both matching
// directions (see DistanceLowerBound), so nothing is built per drawing but the cells of its points.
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

private:
    std::array<std::uint8_t, kFieldCells * kFieldCells> steps_{};
};

// Cells of a candidate's points, looked up in every template's field.
using FieldCells = std::array<std::uint16_t, kCloudSize>;
[[nodiscard]] FieldCells CellsOf(const PointCloud& cloud);

// Lower bound of CloudDistance(candidate, template) from the template's field and the cells of the
// candidate's points, in O(n) table reads. Every point of the candidate is matched to exactly one
// point of the template in both matching directions, at a weight from n down to 1, and costs at
// least its nearest-point distance; whatever the start and direction, the weights are a
// permutation of 1..n, so the smallest possible sum (largest weights on the nearest points) bounds
// every greedy cost. Shaved so float rounding never lifts it above the exact distance.
[[nodiscard]] float DistanceLowerBound(const DistanceField& templateField, const FieldCells& cells);

// The same bound for many templates at once, from their tables laid side by side: `rows[i]`
// points at the codes of candidate point i's cell, one byte per template, and must be readable
// for `count` rounded up to a multiple of kBoundBatch. Writes `count` bounds to `out`. Reading
// one candidate cell for all templates touches a few cache lines instead of one per template.
inline constexpr int kBoundBatch = 16;
void DistanceLowerBounds(const std::array<const std::uint8_t*, kCloudSize>& rows, int count, float* out);

// Sum of the matching weights kCloudSize, kCloudSize-1, ..., 1 used by CloudDistance.
inline constexpr float kTotalMatchWeight = kCloudSize * (kCloudSize + 1) / 2.0f;

// Distance between two clouds: the smallest weighted greedy matching cost over the tried starting
// points and both matching directions, in weighted squared units of the normalised figure size
// (0 for identical clouds). Matching stops as soon as the cost reaches `abandonAt`; the answer is
// then some value >= abandonAt. Pass infinity for the exact distance.
[[nodiscard]] float CloudDistance(const PointCloud& a, const PointCloud& b,
                                  float abandonAt = std::numeric_limits<float>::infinity());

}  // namespace engine::gesture
