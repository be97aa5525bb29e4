/*
 * Forwards each distance query to the kernel form chosen for the running processor, passing the
 * arguments through unchanged.
 */
#include "engine/gesture/cloud_distance.h"

#include "engine/gesture/detail/cloud_kernels.h"

namespace engine::gesture {

float CloudDistance(const PointCloud& candidate, const PointCloud& tmpl, float abandonAt, const float* floors) {
    return detail::ActiveKernels().distance(candidate, tmpl, abandonAt, floors);
}

}  // namespace engine::gesture
