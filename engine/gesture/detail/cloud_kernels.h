#pragma once
// The recognizer's inner loops, in a portable form and vector forms. All give bit-identical
// results (the same operations in the same order; minima taken the same way), which a test
// checks; the fastest form the processor runs is used.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/gesture/point_cloud.h"

namespace engine::gesture::detail {

struct CloudKernels {
    const char* name;
    // CloudDistance (cloud_distance.h); `floors` may be null.
    float (*distance)(const PointCloud& candidate, const PointCloud& tmpl, float abandonAt, const float* floors);
    // For each of `count` templates, the sum of its codes over the kCloudSize rows: out[t] is the
    // sum over i of rows[i][t]. Rows must be readable up to `count` rounded up to `batch`.
    void (*codeSums)(const std::array<const std::uint8_t*, kCloudSize>& rows, int count, std::uint32_t* out);
    int batch;
};

// rest[i]: the sum of floors[i..n-1] (0 without floors), summed from the end in every form.
void RestOfFloors(const float* floors, float (&rest)[kCloudSize + 1]);

[[nodiscard]] const CloudKernels& ScalarKernels();
// Each vector form: null where the build or the processor lacks its instructions.
[[nodiscard]] const CloudKernels* Sse2Kernels();
[[nodiscard]] const CloudKernels* Avx2Kernels();
// Every vector form this build and processor run, fastest first; may be empty.
[[nodiscard]] std::vector<const CloudKernels*> VectorKernels();
// The fastest form this processor runs.
[[nodiscard]] const CloudKernels& ActiveKernels();

}  // namespace engine::gesture::detail
