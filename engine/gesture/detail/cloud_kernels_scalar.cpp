// The portable kernels: the reference for the vector ones, and what runs without them.
#include <cmath>
#include <limits>

#include "engine/gesture/detail/cloud_kernels.h"

namespace engine::gesture::detail {
namespace {

constexpr int kN = kCloudSize;

// Each point of a takes its nearest point of b in x, y and angle, and the roots of those squared
// distances are summed. Points of b that no row picked then add the distance to their own nearest
// point of a, which the same loop has gathered in columns.
float Distance(const PointCloud& a, const PointCloud& b, float abandonAt, const float* floors) {
    float rest[kN + 1];
    RestOfFloors(floors, rest);
    float columns[kN];
    for (float& c : columns) c = std::numeric_limits<float>::infinity();
    std::uint32_t chosen = 0;
    float sum = 0.0f;
    for (int i = 0; i < kN; ++i) {
        float nearest = std::numeric_limits<float>::infinity();
        int at = 0;
        for (int j = 0; j < kN; ++j) {
            const float dx = a.x(i) - b.x(j);
            const float dy = a.y(i) - b.y(j);
            const float da = a.angle(i) - b.angle(j);
            const float d = (dx * dx + dy * dy) + da * da;
            // The strict comparison keeps the lowest j on a tie, the same choice the SSE2 kernel
            // makes with its lowest set bit.
            if (d < nearest) {
                nearest = d;
                at = j;
            }
            columns[j] = d < columns[j] ? d : columns[j];
        }
        chosen |= 1u << at;
        sum += std::sqrt(nearest);
        // An early return gives a figure that has reached abandonAt, not the full distance. With
        // abandonAt 5, a sum of 3 and 2.5 still owed by later rows, it returns 5.5.
        if (sum + rest[i + 1] >= abandonAt) return sum + rest[i + 1];
    }
    // The columns are complete only here, after every row has run.
    for (int j = 0; j < kN; ++j) {
        if (!((chosen >> j) & 1u)) sum += std::sqrt(columns[j]);
    }
    return sum;
}

void CodeSums(const std::array<const std::uint8_t*, kCloudSize>& rows, int count, std::uint32_t* out) {
    for (int t = 0; t < count; ++t) {
        std::uint32_t sum = 0;
        for (int i = 0; i < kN; ++i) sum += rows[i][t];
        out[t] = sum;
    }
}

constexpr CloudKernels kScalar{"scalar", &Distance, &CodeSums, 1};

}  // namespace

// Builds suffix sums: rest[i] is the total of the floors from row i on, and null floors count as
// zero. Floors ending in 0.25, 0.5 give rest[30] = 0.75, rest[31] = 0.5 and rest[32] = 0, so the
// last row can still read rest[i + 1].
void RestOfFloors(const float* floors, float (&rest)[kCloudSize + 1]) {
    rest[kN] = 0.0f;
    for (int i = kN - 1; i >= 0; --i) rest[i] = rest[i + 1] + (floors ? floors[i] : 0.0f);
}

const CloudKernels& ScalarKernels() { return kScalar; }

std::vector<const CloudKernels*> VectorKernels() {
    std::vector<const CloudKernels*> out;
    // The order is the preference, since ActiveKernels takes the front entry; a null pointer marks
    // a set this build does not offer.
    for (const CloudKernels* k : {Avx2Kernels(), Sse2Kernels()}) {
        if (k) out.push_back(k);
    }
    return out;
}

const CloudKernels& ActiveKernels() {
    // Chosen once, on the first call. The reference binds to the kernel table itself, so it
    // outlives the temporary vectors.
    static const CloudKernels& active = VectorKernels().empty() ? ScalarKernels() : *VectorKernels().front();
    return active;
}

}  // namespace engine::gesture::detail
