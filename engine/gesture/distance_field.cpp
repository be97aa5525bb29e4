#include "engine/gesture/distance_field.h"

#include <algorithm>
#include <cmath>

#include "engine/gesture/detail/cloud_kernels.h"

namespace engine::gesture {

DistanceField::DistanceField(const PointCloud& cloud) {
    // Squared distance from each cell's box to the nearest point, nearer than the cap. A point
    // only reaches the cells within the cap of it, so each one touches a small square of cells.
    // Boxes are widened by kSlack so a point rounded into a neighbouring cell by CellOf still
    // finds its distance bounded by this cell's value.
    constexpr int kN = kFieldCells;
    constexpr float kSide = 2.0f / kN;
    constexpr float kSlack = 1e-5f;
    constexpr float kCap2 = kFieldCap * kFieldCap;
    constexpr int kReach = static_cast<int>(kFieldCap / kSide) + 2;
    std::array<float, kN * kN> nearest;
    nearest.fill(kCap2);
    const auto axis = [](float v) { return static_cast<int>((v + 1.0f) * (0.5f * kN)); };
    // Distance along one axis from a coordinate to the cell interval c, 0 inside it.
    const auto gap = [](float v, int c) {
        const float lo = -1.0f + static_cast<float>(c) * kSide - kSlack;
        const float hi = -1.0f + static_cast<float>(c + 1) * kSide + kSlack;
        return v < lo ? lo - v : (v > hi ? v - hi : 0.0f);
    };
    for (int i = 0; i < kCloudSize; ++i) {
        const float px = cloud.x(i), py = cloud.y(i);
        const int cx = axis(px), cy = axis(py);
        const int c0 = std::max(0, cx - kReach), c1 = std::min(kN - 1, cx + kReach);
        const int r0 = std::max(0, cy - kReach), r1 = std::min(kN - 1, cy + kReach);
        float dx2[kN];
        for (int c = c0; c <= c1; ++c) {
            const float g = gap(px, c);
            dx2[c] = g * g;
        }
        for (int r = r0; r <= r1; ++r) {
            const float g = gap(py, r);
            const float dy2 = g * g;
            if (dy2 >= kCap2) continue;
            float* row = nearest.data() + r * kN;
            for (int c = c0; c <= c1; ++c) {
                const float d = dx2[c] + dy2;
                row[c] = d < row[c] ? d : row[c];
            }
        }
    }
    for (int k = 0; k < kN * kN; ++k) {
        const int q = static_cast<int>(std::sqrt(nearest[k]) / kStep);  // rounds down
        steps_[k] = static_cast<std::uint8_t>(std::min(q, 255));
    }
}

FieldCells CellsOf(const PointCloud& cloud) {
    FieldCells cells;
    for (int i = 0; i < kCloudSize; ++i) {
        cells[i] = static_cast<std::uint16_t>(DistanceField::CellOf(cloud.x(i), cloud.y(i)));
    }
    return cells;
}

void DistanceLowerBounds(const std::array<const std::uint8_t*, kCloudSize>& rows, int count, float* out) {
    static_assert(kBoundBatch % 16 == 0, "the vector kernel sums sixteen templates at a time");
    constexpr int kChunk = 256;
    std::uint32_t sums[kChunk];
    for (int first = 0; first < count; first += kChunk) {
        std::array<const std::uint8_t*, kCloudSize> shifted;
        for (int i = 0; i < kCloudSize; ++i) shifted[i] = rows[i] + first;
        const int n = std::min(kChunk, count - first);
        detail::ActiveKernels().codeSums(shifted, n, sums);
        for (int t = 0; t < n; ++t) out[first + t] = static_cast<float>(sums[t]) * DistanceField::kFloorPerCode;
    }
}

float DistanceLowerBound(const DistanceField& field, const FieldCells& cells) {
    alignas(16) std::uint8_t codes[kCloudSize][kBoundBatch] = {};
    std::array<const std::uint8_t*, kCloudSize> rows;
    for (int i = 0; i < kCloudSize; ++i) {
        codes[i][0] = field.Code(cells[i]);
        rows[i] = codes[i];
    }
    float bound;
    DistanceLowerBounds(rows, 1, &bound);
    return bound;
}

}  // namespace engine::gesture
