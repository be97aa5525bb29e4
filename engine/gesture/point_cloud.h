#pragma once
// Normalised point clouds: what the recognizer compares. A drawn figure is resampled to
// kCloudSize points along its strokes (resample.h), centred and scaled; each point also carries
// how sharply the stroke turns there, so a corner and a curve of the same extent differ.

#include <array>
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
//
// angle(i) is the turning angle at point i, the angle between the segments into and out of it
// divided by pi, in [0, 1] (0 straight on, 1 a full reversal); 0 at the ends of a stroke. It is
// the same whichever way the stroke was drawn.
class PointCloud {
public:
    // Builds the cloud of a figure. Non-finite coordinates are dropped first. Empty when nothing
    // with an extent is left: no points, one point, all points identical.
    [[nodiscard]] static std::optional<PointCloud> FromFigure(const Figure& figure);

    [[nodiscard]] float x(int i) const { return xs_[i]; }
    [[nodiscard]] float y(int i) const { return ys_[i]; }
    [[nodiscard]] float angle(int i) const { return angles_[i]; }
    [[nodiscard]] const float* xs() const { return xs_.data(); }
    [[nodiscard]] const float* ys() const { return ys_.data(); }
    [[nodiscard]] const float* angles() const { return angles_.data(); }

private:
    PointCloud() = default;
    // Structure of arrays, aligned for the vector kernels' aligned loads (cloud_kernels.h): 32
    // bytes, the width of the widest register they use.
    alignas(32) std::array<float, kCloudSize> xs_{};
    alignas(32) std::array<float, kCloudSize> ys_{};
    alignas(32) std::array<float, kCloudSize> angles_{};
};

}  // namespace engine::gesture
