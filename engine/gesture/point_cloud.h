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

// Distance from every cell centre of a `cells` x `cells` lattice over [-1, 1]^2 to the nearest
// point of a cloud, quantised downward. It gives in one look-up per point both an estimate of a
// point's nearest-point distance (to try the likeliest templates first) and an exact lower bound
// of it (the cell-centre distance less half the cell diagonal), so whole templates can be ruled
// out without building their distance matrix. Templates keep a fine field built once; the
// candidate gets a coarse one per recognition.
template <int Cells>
class DistanceField {
public:
    static_assert(Cells > 0 && Cells <= 256);
    explicit DistanceField(const PointCloud& cloud);

    [[nodiscard]] static int CellOf(float x, float y);
    // Squared-distance estimate and exact lower bound for a point lying in `cell`.
    [[nodiscard]] float Estimate(int cell) const;
    [[nodiscard]] float Bound(int cell) const;

private:
    std::array<std::uint8_t, Cells * Cells> steps_{};  // distance in quantisation steps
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
