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

// For every cell of a `Cells` x `Cells` lattice over [-1, 1]^2, the distance from the cell's
// centre to the nearest point of a cloud, quantised downward. One look-up per point then gives
// an estimate of the point's nearest-point distance (to try the likeliest template first) and an
// exact lower bound of it (less half the cell diagonal, the farthest a point of the cell lies
// from its centre), so whole templates can be ruled out without building their distance matrix. Templates keep a fine field built once; the
// candidate gets a coarse one per recognition.
namespace detail {
// Largest distance within [-1, 1]^2 is 2 sqrt(2); 255 steps cover it.
inline constexpr float kFieldStep = 2.8285f / 255.0f;

// Squared distance of each quantisation step: the estimate takes the step's middle, the bound
// its lower end less `slack`, floored at 0.
constexpr std::array<float, 256> StepSquares(float offset, float slack) {
    std::array<float, 256> out{};
    for (int q = 0; q < 256; ++q) {
        const float d = (static_cast<float>(q) + offset) * kFieldStep - slack;
        out[q] = d > 0.0f ? d * d : 0.0f;
    }
    return out;
}
}  // namespace detail

template <int Cells>
class DistanceField {
public:
    static_assert(Cells > 0 && Cells <= 256);
    explicit DistanceField(const PointCloud& cloud);

    [[nodiscard]] static int CellOf(float x, float y) {
        const auto coordinate = [](float v) {
            const int c = static_cast<int>((v + 1.0f) * (0.5f * Cells));
            return c < 0 ? 0 : (c >= Cells ? Cells - 1 : c);
        };
        return coordinate(y) * Cells + coordinate(x);
    }
    // Squared-distance estimate and exact lower bound for a point lying in `cell`.
    [[nodiscard]] float Estimate(int cell) const { return kEstimate[steps_[cell]]; }
    [[nodiscard]] float Bound(int cell) const { return kBound[steps_[cell]]; }

private:
    static constexpr float kHalfDiagonal = 1.41422f / Cells;
    static constexpr std::array<float, 256> kEstimate = detail::StepSquares(0.5f, 0.0f);
    static constexpr std::array<float, 256> kBound = detail::StepSquares(0.0f, kHalfDiagonal);
    std::array<std::uint8_t, Cells * Cells> steps_{};  // distances in quantisation steps
};

// Fine field kept by every template, coarse field built for each candidate (16 x 16 cells cost
// about 8k distance evaluations, a fraction of one template's full match).
using TemplateField = DistanceField<32>;
using CandidateField = DistanceField<16>;

// Lower bound of CloudDistance(a, b) from lower bounds of each point's nearest-point squared
// distance: `aToB[i]` for point i of a in b, `bToA[j]` for point j of b in a.
[[nodiscard]] float DistanceLowerBound(const float* aToB, const float* bToA);

// Sum of the matching weights kCloudSize, kCloudSize-1, ..., 1 used by CloudDistance.
inline constexpr float kTotalMatchWeight = kCloudSize * (kCloudSize + 1) / 2.0f;

// Distance between two clouds: the smallest weighted greedy matching cost over the tried starting
// points and both matching directions, in weighted squared units of the normalised figure size
// (0 for identical clouds). Matching stops as soon as the cost reaches `abandonAt`; the answer is
// then some value >= abandonAt. Pass infinity for the exact distance.
[[nodiscard]] float CloudDistance(const PointCloud& a, const PointCloud& b,
                                  float abandonAt = std::numeric_limits<float>::infinity());

}  // namespace engine::gesture
