// The vector kernels for x86 (SSE2, part of every x86-64 processor): four lanes per operation.
#include "engine/gesture/detail/cloud_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#endif

namespace engine::gesture::detail {

#if defined(__SSE2__)
namespace {

constexpr int kN = kCloudSize;
// The chosen mask relies on this size too: it has one bit for each point of b in 32 bits.
static_assert(kN == 32, "the kernels hold one row of distances in eight registers");
static_assert(alignof(PointCloud) >= 16, "the kernels load a cloud's rows with aligned 4-lane loads");

// One bit per lane of eight 4-lane masks, in index order.
inline unsigned MaskBits(const __m128 (&e)[8]) {
    const auto packed = [&e](int k) {
        return _mm_packs_epi16(_mm_packs_epi32(_mm_castps_si128(e[k]), _mm_castps_si128(e[k + 1])),
                               _mm_packs_epi32(_mm_castps_si128(e[k + 2]), _mm_castps_si128(e[k + 3])));
    };
    return static_cast<unsigned>(_mm_movemask_epi8(packed(0))) |
           (static_cast<unsigned>(_mm_movemask_epi8(packed(4))) << 16);
}

// The smallest of the eight vectors' lanes, in every lane.
inline __m128 Minimum(const __m128 (&d)[8]) {
    const __m128 lo = _mm_min_ps(_mm_min_ps(d[0], d[1]), _mm_min_ps(d[2], d[3]));
    const __m128 hi = _mm_min_ps(_mm_min_ps(d[4], d[5]), _mm_min_ps(d[6], d[7]));
    __m128 mn = _mm_min_ps(lo, hi);
    // Swapping halves and then neighbours spreads the minimum: 4, 1, 3, 2 becomes 3, 1, 3, 1 and
    // then 1 in every lane. The equality test in Distance needs it in all four.
    mn = _mm_min_ps(mn, _mm_shuffle_ps(mn, mn, _MM_SHUFFLE(1, 0, 3, 2)));
    return _mm_min_ps(mn, _mm_shuffle_ps(mn, mn, _MM_SHUFFLE(2, 3, 0, 1)));
}

// Gives the scalar kernel's sum, with one point of a compared against all 32 points of b at a
// time. The early return has the same meaning as there.
float Distance(const PointCloud& a, const PointCloud& b, float abandonAt, const float* floors) {
    float rest[kN + 1];
    RestOfFloors(floors, rest);
    __m128 bx[8], by[8], ba[8], columns[8];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        bx[k] = _mm_load_ps(b.xs() + 4 * k);
        by[k] = _mm_load_ps(b.ys() + 4 * k);
        ba[k] = _mm_load_ps(b.angles() + 4 * k);
        columns[k] = _mm_set1_ps(std::numeric_limits<float>::infinity());
    }
    std::uint32_t chosen = 0;
    float sum = 0.0f;
    for (int i = 0; i < kN; ++i) {
        const __m128 x = _mm_set1_ps(a.x(i)), y = _mm_set1_ps(a.y(i)), angle = _mm_set1_ps(a.angle(i));
        __m128 d[8];
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            const __m128 dx = _mm_sub_ps(x, bx[k]);
            const __m128 dy = _mm_sub_ps(y, by[k]);
            const __m128 da = _mm_sub_ps(angle, ba[k]);
            // The terms are added in the scalar kernel's order, because float addition rounds
            // differently when regrouped.
            d[k] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(da, da));
            // The operand order matters: minps returns its second operand when either is NaN, so
            // the old column stays, as in the scalar comparison.
            columns[k] = _mm_min_ps(d[k], columns[k]);
        }
        const __m128 nearest = Minimum(d);
        __m128 e[8];
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) e[k] = _mm_cmpeq_ps(d[k], nearest);
        // The minimum is a copy of one of the lanes, so for distances that are numbers at least
        // one bit is set. The lowest set bit is the lowest index among ties.
        chosen |= 1u << std::countr_zero(MaskBits(e));
        sum += std::sqrt(_mm_cvtss_f32(nearest));
        if (sum + rest[i + 1] >= abandonAt) return sum + rest[i + 1];
    }
    alignas(16) float column[kN];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) _mm_store_ps(column + 4 * k, columns[k]);
    // Added one by one in index order, so the rounding follows the scalar kernel's.
    for (int j = 0; j < kN; ++j) {
        if (!((chosen >> j) & 1u)) sum += std::sqrt(column[j]);
    }
    return sum;
}

constexpr int kBatch = 16;

void CodeSums(const std::array<const std::uint8_t*, kCloudSize>& rows, int count, std::uint32_t* out) {
    // Sixteen templates side by side, summed in 16-bit lanes (32 codes of at most 255 fit).
    const __m128i zero = _mm_setzero_si128();
    for (int first = 0; first < count; first += kBatch) {
        __m128i lo = zero, hi = zero;
        for (int i = 0; i < kN; ++i) {
            // Loads sixteen bytes even when fewer templates remain, so rows must be readable up to
            // the next multiple of kBatch. With count 20 the second pass reads bytes 16 to 31 of
            // each row and uses four. The load is unaligned, so rows may start at any address.
            const __m128i codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[i] + first));
            // Interleaving with zero widens the unsigned codes to 16 bits: templates 0 to 7 go to
            // lo and 8 to 15 to hi. The largest sum is 32 * 255 = 8160.
            lo = _mm_add_epi16(lo, _mm_unpacklo_epi8(codes, zero));
            hi = _mm_add_epi16(hi, _mm_unpackhi_epi8(codes, zero));
        }
        alignas(16) std::uint16_t sums[kBatch];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums), lo);
        _mm_store_si128(reinterpret_cast<__m128i*>(sums + 8), hi);
        // The second condition keeps the writes within count, as out has no padding requirement.
        for (int l = 0; l < kBatch && first + l < count; ++l) out[first + l] = sums[l];
    }
}

constexpr CloudKernels kSse2{"sse2", &Distance, &CodeSums, kBatch};

}  // namespace

const CloudKernels* Sse2Kernels() { return &kSse2; }

#else

// Null makes VectorKernels leave this set out of its list.
const CloudKernels* Sse2Kernels() { return nullptr; }

#endif

}  // namespace engine::gesture::detail
