// The vector kernels for x86 processors with AVX2: eight lanes per operation. Compiled for the
// baseline instruction set like the rest of the engine, with these functions alone built for
// AVX2, and chosen at run time only where the processor has it.
#include "engine/gesture/detail/cloud_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#include <bit>
#include <cmath>
#include <limits>
#define SPELLWALK_AVX2 1
#endif

namespace engine::gesture::detail {

#if defined(SPELLWALK_AVX2)
namespace {

constexpr int kN = kCloudSize;
static_assert(kN == 32, "the kernel holds one row of distances in four registers");
static_assert(alignof(PointCloud) >= 32, "the kernel loads a cloud's rows with aligned 8-lane loads");

__attribute__((target("avx2"))) float Distance(const PointCloud& a, const PointCloud& b, float abandonAt,
                                               const float* floors) {
    float rest[kN + 1];
    RestOfFloors(floors, rest);
    __m256 bx[4], by[4], ba[4], columns[4];
    for (int k = 0; k < 4; ++k) {
        bx[k] = _mm256_load_ps(b.xs() + 8 * k);
        by[k] = _mm256_load_ps(b.ys() + 8 * k);
        ba[k] = _mm256_load_ps(b.angles() + 8 * k);
        columns[k] = _mm256_set1_ps(std::numeric_limits<float>::infinity());
    }
    std::uint32_t chosen = 0;
    float sum = 0.0f;
    for (int i = 0; i < kN; ++i) {
        const __m256 x = _mm256_set1_ps(a.x(i)), y = _mm256_set1_ps(a.y(i)), angle = _mm256_set1_ps(a.angle(i));
        __m256 d[4];
        for (int k = 0; k < 4; ++k) {
            const __m256 dx = _mm256_sub_ps(x, bx[k]);
            const __m256 dy = _mm256_sub_ps(y, by[k]);
            const __m256 da = _mm256_sub_ps(angle, ba[k]);
            d[k] = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)), _mm256_mul_ps(da, da));
            columns[k] = _mm256_min_ps(d[k], columns[k]);
        }
        // The row's minimum in every lane: across the four registers, then within one.
        __m256 mn = _mm256_min_ps(_mm256_min_ps(d[0], d[1]), _mm256_min_ps(d[2], d[3]));
        mn = _mm256_min_ps(mn, _mm256_permute2f128_ps(mn, mn, 1));
        mn = _mm256_min_ps(mn, _mm256_shuffle_ps(mn, mn, _MM_SHUFFLE(1, 0, 3, 2)));
        mn = _mm256_min_ps(mn, _mm256_shuffle_ps(mn, mn, _MM_SHUFFLE(2, 3, 0, 1)));
        std::uint32_t equal = 0;
        for (int k = 0; k < 4; ++k) {
            equal |= static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_cmp_ps(d[k], mn, _CMP_EQ_OQ))) << (8 * k);
        }
        chosen |= 1u << std::countr_zero(equal);
        sum += std::sqrt(_mm256_cvtss_f32(mn));
        if (sum + rest[i + 1] >= abandonAt) return sum + rest[i + 1];
    }
    alignas(32) float column[kN];
    for (int k = 0; k < 4; ++k) _mm256_store_ps(column + 8 * k, columns[k]);
    for (int j = 0; j < kN; ++j) {
        if (!((chosen >> j) & 1u)) sum += std::sqrt(column[j]);
    }
    return sum;
}

}  // namespace

const CloudKernels* Avx2Kernels() {
    // The code sums are memory-bound; the SSE2 form serves.
    static const CloudKernels kernels =
        __builtin_cpu_supports("avx2") && Sse2Kernels()
            ? CloudKernels{"avx2", &Distance, Sse2Kernels()->codeSums, Sse2Kernels()->batch}
            : CloudKernels{nullptr, nullptr, nullptr, 0};
    return kernels.name ? &kernels : nullptr;
}

#else

const CloudKernels* Avx2Kernels() { return nullptr; }

#endif

}  // namespace engine::gesture::detail
