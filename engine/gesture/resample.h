#pragma once
// Resampling a drawn figure to evenly spaced points along its strokes: the first step of making
// a point cloud, independent of how many points or how fast the figure was drawn.

#include <array>

#include "engine/gesture/point_cloud.h"

namespace engine::gesture {

// kCloudSize positions along the strokes, in the figure's units, each with the index of the
// stroke it lies on (strokes without finite points are not counted).
struct ResampledPath {
    std::array<double, kCloudSize> x{};
    std::array<double, kCloudSize> y{};
    std::array<int, kCloudSize> stroke{};
};

// Samples the path at kCloudSize points evenly spaced along the drawn length: the first point
// of the figure, then one every length / (kCloudSize - 1), the last at its end. The jump from one
// stroke to the next adds no length. Non-finite points are skipped. Works in doubles so that
// huge coordinates (1e30) neither overflow the length nor lose the shape to rounding. False when
// the figure has no length (no points, one point, identical points).
[[nodiscard]] bool ResamplePath(const Figure& figure, ResampledPath& out);

}  // namespace engine::gesture
