#pragma once
// The distance between two point clouds, the measure the recognizer ranks templates by.

#include <limits>

#include "engine/gesture/point_cloud.h"

namespace engine::gesture {

// Nearest-point distance of a candidate cloud to a template cloud, over positions and turning
// angles: each point costs its Euclidean distance in (x, y, angle) to the nearest point of the
// other cloud. Every candidate point is paired with its nearest template point; then every
// template point that no candidate point chose is paired with its nearest candidate point (so a
// candidate covering only part of the template pays for the rest). The sum of those distances is
// the answer: 0 for identical clouds, about kCloudSize * 0.1 for a loose drawing of the same
// figure. Order and direction of the strokes do not matter. Not symmetric.
//
// Stops as soon as the running sum reaches `abandonAt` and then returns some value >= abandonAt;
// pass infinity for the exact distance. `floors`, when given, holds kCloudSize lower bounds of
// each candidate point's distance to its nearest template point (distance_field.h gives them):
// the sum so far plus the floors of the points still to come then stops the matching sooner.
//
// Rejected alternative: the one-to-one greedy matching of the published point-cloud recognizers
// (its weighted matching costs a search per point and ignores how the stroke turns); this one is
// cheaper and tells apart figures whose points lie close but turn differently (a circle and a
// square of the same extent).
[[nodiscard]] float CloudDistance(const PointCloud& candidate, const PointCloud& tmpl,
                                  float abandonAt = std::numeric_limits<float>::infinity(),
                                  const float* floors = nullptr);

}  // namespace engine::gesture
