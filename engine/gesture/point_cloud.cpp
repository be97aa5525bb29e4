/*
 * Makes clouds comparable whatever the place and size of the drawing. The figure is resampled, the
 * centroid and bounding box of the samples are measured, and the points are shifted and scaled by
 * them before the turning angles are taken. The work is done in double and narrowed to float only
 * for storage.
 */
#include "engine/gesture/point_cloud.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/gesture/resample.h"

namespace engine::gesture {

std::optional<PointCloud> PointCloud::FromFigure(const Figure& figure) {
    ResampledPath path;
    if (!ResamplePath(figure, path)) return std::nullopt;

    double cx = 0.0, cy = 0.0;
    double minX = path.x[0], maxX = path.x[0], minY = path.y[0], maxY = path.y[0];
    for (int i = 0; i < kCloudSize; ++i) {
        cx += path.x[i] / kCloudSize;
        cy += path.y[i] / kCloudSize;
        minX = std::min(minX, path.x[i]);
        maxX = std::max(maxX, path.x[i]);
        minY = std::min(minY, path.y[i]);
        maxY = std::max(maxY, path.y[i]);
    }
    // One divisor for both axes keeps the proportions: 200 by 50 becomes 1 by 0.25.
    const double size = std::max(maxX - minX, maxY - minY);
    // Written as a negation so that NaN is refused too.
    if (!(size > 0.0) || !std::isfinite(size)) return std::nullopt;

    PointCloud cloud;
    double nx[kCloudSize], ny[kCloudSize];
    for (int i = 0; i < kCloudSize; ++i) {
        nx[i] = std::clamp((path.x[i] - cx) / size, -1.0, 1.0);
        ny[i] = std::clamp((path.y[i] - cy) / size, -1.0, 1.0);
        cloud.xs_[i] = static_cast<float>(nx[i]);
        cloud.ys_[i] = static_cast<float>(ny[i]);
    }
    // Turning angles on the normalised points, where a length of 1e-9 is far below any drawn
    // detail: repeated samples (the padding at the end of the path) count as straight on.
    for (int i = 1; i + 1 < kCloudSize; ++i) {
        // The step from one stroke to the next is not a turn, so points at stroke ends keep their
        // initial 0.
        if (path.stroke[i - 1] != path.stroke[i] || path.stroke[i + 1] != path.stroke[i]) continue;
        const double ax = nx[i] - nx[i - 1], ay = ny[i] - ny[i - 1];
        const double bx = nx[i + 1] - nx[i], by = ny[i + 1] - ny[i];
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la < 1e-9 || lb < 1e-9) continue;
        // Rounding can push the quotient just past 1, where acos gives NaN. A right angle has
        // cosine 0 and is stored as 0.5.
        const double cosine = std::clamp((ax * bx + ay * by) / (la * lb), -1.0, 1.0);
        cloud.angles_[i] = static_cast<float>(std::acos(cosine) / std::numbers::pi);
    }
    return cloud;
}

}  // namespace engine::gesture
