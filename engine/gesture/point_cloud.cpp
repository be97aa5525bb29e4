#include "engine/gesture/point_cloud.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::gesture {
namespace {

struct Vec {
    double x;
    double y;
};

bool Finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Walks the finite points of every stroke, calling segment(from, to) for each pair of successive
// finite points of one stroke. Coordinates go to double so that huge values (1e30) neither
// overflow the path length nor lose the figure's shape to rounding.
template <typename Segment>
void ForEachSegment(const Figure& figure, Segment segment) {
    for (const Stroke& stroke : figure) {
        bool havePrevious = false;
        Vec previous{};
        for (const Point& p : stroke) {
            if (!Finite(p)) continue;
            const Vec v{p.x, p.y};
            if (havePrevious) segment(previous, v);
            previous = v;
            havePrevious = true;
        }
    }
}

double Distance(Vec a, Vec b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Resamples the strokes to kCloudSize points evenly spaced along the drawn path. The distance to
// the next sample carries over from one stroke to the next, so the pen-up jump adds no length.
bool Resample(const Figure& figure, std::array<Vec, kCloudSize>& out) {
    double length = 0.0;
    bool any = false;
    Vec first{}, last{};
    for (const Stroke& stroke : figure) {
        for (const Point& p : stroke) {
            if (!Finite(p)) continue;
            if (!any) first = {p.x, p.y};
            last = {p.x, p.y};
            any = true;
        }
    }
    if (!any) return false;
    ForEachSegment(figure, [&](Vec a, Vec b) { length += Distance(a, b); });
    if (!(length > 0.0) || !std::isfinite(length)) return false;

    const double interval = length / (kCloudSize - 1);
    int count = 0;
    out[count++] = first;
    double carried = 0.0;  // path walked since the last sample
    ForEachSegment(figure, [&](Vec from, Vec to) {
        double segment = Distance(from, to);
        while (carried + segment >= interval && count < kCloudSize) {
            const double t = (interval - carried) / segment;
            from = {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
            out[count++] = from;
            segment = Distance(from, to);
            carried = 0.0;
        }
        carried += segment;
    });
    // Rounding can leave the last sample short of the end of the path.
    while (count < kCloudSize) out[count++] = last;
    return true;
}

}  // namespace

std::optional<PointCloud> PointCloud::FromFigure(const Figure& figure) {
    std::array<Vec, kCloudSize> pts;
    if (!Resample(figure, pts)) return std::nullopt;

    double cx = 0.0, cy = 0.0;
    double minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vec& p : pts) {
        cx += p.x / kCloudSize;
        cy += p.y / kCloudSize;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double size = std::max(maxX - minX, maxY - minY);
    if (!(size > 0.0) || !std::isfinite(size)) return std::nullopt;

    PointCloud cloud;
    for (int i = 0; i < kCloudSize; ++i) {
        cloud.xs_[i] = static_cast<float>(std::clamp((pts[i].x - cx) / size, -1.0, 1.0));
        cloud.ys_[i] = static_cast<float>(std::clamp((pts[i].y - cy) / size, -1.0, 1.0));
    }
    return cloud;
}

namespace {

constexpr int kN = kCloudSize;
// Starting points tried per direction: every floor(sqrt(n))-th point, as in the published
// point-cloud matchers (more starts barely change accuracy and cost linearly).
constexpr int kStartStep = 5;
static_assert(kStartStep * kStartStep <= kN && (kStartStep + 1) * (kStartStep + 1) > kN);
constexpr int kStarts = (kN + kStartStep - 1) / kStartStep;

// Squared distances between every point of a and every point of b, row-major both ways, with the
// nearest-point distance of every point of either cloud. Greedy matching walks rows, so b-to-a
// matching gets its own copy with b's points as rows, made only when a b-to-a start is tried.
struct Distances {
    alignas(32) float ab[kN][kN];      // ab[i][j]: point i of a to point j of b
    alignas(32) float ba[kN][kN];      // ba[j][i] == ab[i][j]
    alignas(32) float nearestInB[kN];  // per point of a: row minima
    alignas(32) float nearestInA[kN];  // per point of b: column minima
    std::uint8_t closestInB[kN];       // per point of a: the first column holding its minimum
    std::uint8_t closestInA[kN];       // per point of b: likewise in ba, made with it
    bool haveBA = false;
};

// out[i][j] = squared distance from point i of a to point j of b. Swapping a and b gives exactly
// the transpose: (u - v)^2 and (v - u)^2 are the same float.
void Rows(const PointCloud& a, const PointCloud& b, float (&out)[kN][kN]) {
    // Local copies: the compiler then knows no store to the matrix changes them, and vectorises
    // the inner loop without run-time alias checks.
    alignas(32) float bx[kN], by[kN];
    for (int j = 0; j < kN; ++j) {
        bx[j] = b.x(j);
        by[j] = b.y(j);
    }
    for (int i = 0; i < kN; ++i) {
        const float x = a.x(i), y = a.y(i);
        float* row = out[i];
        for (int j = 0; j < kN; ++j) {
            const float dx = x - bx[j];
            const float dy = y - by[j];
            row[j] = dx * dx + dy * dy;
        }
    }
}

#if defined(__SSE2__)
// One bit per lane of eight 4-lane masks, in index order.
inline unsigned MaskBits(const __m128 (&e)[8]) {
    const auto packed = [&e](int k) {
        return _mm_packs_epi16(_mm_packs_epi32(_mm_castps_si128(e[k]), _mm_castps_si128(e[k + 1])),
                               _mm_packs_epi32(_mm_castps_si128(e[k + 2]), _mm_castps_si128(e[k + 3])));
    };
    return static_cast<unsigned>(_mm_movemask_epi8(packed(0))) |
           (static_cast<unsigned>(_mm_movemask_epi8(packed(4))) << 16);
}
#endif

// The lowest j with row[j] == value.
inline int FirstEqual(const float* row, float value) {
#if defined(__SSE2__)
    static_assert(kN == 32);
    const __m128 v = _mm_set1_ps(value);
    __m128 e[8];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) e[k] = _mm_cmpeq_ps(_mm_load_ps(row + 4 * k), v);
    return std::countr_zero(MaskBits(e) | (1u << (kN - 1)));
#else
    int j = 0;
    while (j + 1 < kN && !(row[j] == value)) ++j;
    return j;
#endif
}

// The smallest of row[j] over the free j (taken[j] is 0 for a free point, infinity for a taken
// one; distances are finite, so a free point always wins), the lowest such j among equals.
inline int NearestFree(const float* row, const float* taken, float& value) {
#if defined(__SSE2__)
    __m128 v[8];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) v[k] = _mm_add_ps(_mm_load_ps(row + 4 * k), _mm_load_ps(taken + 4 * k));
    const __m128 lo = _mm_min_ps(_mm_min_ps(v[0], v[1]), _mm_min_ps(v[2], v[3]));
    const __m128 hi = _mm_min_ps(_mm_min_ps(v[4], v[5]), _mm_min_ps(v[6], v[7]));
    __m128 mn = _mm_min_ps(lo, hi);
    mn = _mm_min_ps(mn, _mm_shuffle_ps(mn, mn, _MM_SHUFFLE(1, 0, 3, 2)));
    mn = _mm_min_ps(mn, _mm_shuffle_ps(mn, mn, _MM_SHUFFLE(2, 3, 0, 1)));
    __m128 e[8];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) e[k] = _mm_cmpeq_ps(v[k], mn);
    value = _mm_cvtss_f32(mn);
    return std::countr_zero(MaskBits(e));
#else
    int best = 0;
    float bestValue = row[0] + taken[0];
    for (int j = 1; j < kN; ++j) {
        const float d = row[j] + taken[j];
        best = d < bestValue ? j : best;
        bestValue = d < bestValue ? d : bestValue;
    }
    value = bestValue;
    return best;
#endif
}

// The matrix a-to-b with its row and column minima, in one pass over it.
void Fill(const PointCloud& a, const PointCloud& b, Distances& m) {
#if defined(__SSE2__)
    __m128 bx[8], by[8], columns[8];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        bx[k] = _mm_load_ps(b.xs() + 4 * k);
        by[k] = _mm_load_ps(b.ys() + 4 * k);
        columns[k] = _mm_set1_ps(std::numeric_limits<float>::infinity());
    }
    for (int i = 0; i < kN; ++i) {
        const __m128 x = _mm_set1_ps(a.x(i)), y = _mm_set1_ps(a.y(i));
        __m128 d[8];
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) {
            const __m128 dx = _mm_sub_ps(x, bx[k]);
            const __m128 dy = _mm_sub_ps(y, by[k]);
            d[k] = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
            _mm_store_ps(m.ab[i] + 4 * k, d[k]);
            columns[k] = _mm_min_ps(columns[k], d[k]);
        }
        const __m128 lo = _mm_min_ps(_mm_min_ps(d[0], d[1]), _mm_min_ps(d[2], d[3]));
        const __m128 hi = _mm_min_ps(_mm_min_ps(d[4], d[5]), _mm_min_ps(d[6], d[7]));
        __m128 mn = _mm_min_ps(lo, hi);
        mn = _mm_min_ps(mn, _mm_shuffle_ps(mn, mn, _MM_SHUFFLE(1, 0, 3, 2)));
        mn = _mm_min_ps(mn, _mm_shuffle_ps(mn, mn, _MM_SHUFFLE(2, 3, 0, 1)));
        __m128 e[8];
#pragma GCC unroll 8
        for (int k = 0; k < 8; ++k) e[k] = _mm_cmpeq_ps(d[k], mn);
        m.nearestInB[i] = _mm_cvtss_f32(mn);
        m.closestInB[i] = static_cast<std::uint8_t>(std::countr_zero(MaskBits(e)));
    }
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) _mm_store_ps(m.nearestInA + 4 * k, columns[k]);
#else
    Rows(a, b, m.ab);
    for (int j = 0; j < kN; ++j) m.nearestInA[j] = m.ab[0][j];
    for (int i = 0; i < kN; ++i) {
        const float* row = m.ab[i];
        float nearest = row[0];
        for (int j = 0; j < kN; ++j) {
            nearest = row[j] < nearest ? row[j] : nearest;
            m.nearestInA[j] = row[j] < m.nearestInA[j] ? row[j] : m.nearestInA[j];
        }
        m.nearestInB[i] = nearest;
        m.closestInB[i] = static_cast<std::uint8_t>(FirstEqual(row, nearest));
    }
#endif
}

void FillBA(const PointCloud& a, const PointCloud& b, Distances& m) {
    Rows(b, a, m.ba);
    for (int j = 0; j < kN; ++j) {
        m.closestInA[j] = static_cast<std::uint8_t>(FirstEqual(m.ba[j], m.nearestInA[j]));
    }
    m.haveBA = true;
}

// Lower bounds of the greedy cost for every tried start of one direction. Each point costs at
// least its distance to the nearest point of the other cloud (`nearest`); the weight of point k
// for start s is n - ((k - s) mod n), so with prefix sums every start's bound is O(1):
// bound(s) = bound(0) + s * total - n * prefix(s - 1).
void StartBounds(const float* nearest, float* bounds) {
    float prefix[kN];
    float running = 0.0f;
    float base = 0.0f;
    for (int k = 0; k < kN; ++k) {
        running += nearest[k];
        prefix[k] = running;
        base += static_cast<float>(kN - k) * nearest[k];
    }
    bounds[0] = base;
    for (int s = kStartStep, j = 1; s < kN; s += kStartStep, ++j) {
        bounds[j] = base + static_cast<float>(s) * running - static_cast<float>(kN) * prefix[s - 1];
    }
}

// Greedy matching from `start`: each point of the first cloud in turn takes the nearest point of
// the second not yet taken, weighted from n down to 1 so early (freer) choices count most. The
// cost so far plus the bound of the points still to match (their nearest distances, weighted)
// can only grow, so matching stops as soon as it reaches `abandonAt`. `rows[i][j]` is the squared
// distance from point i of the first cloud to point j of the second, `nearest` its row minima and
// `closest` where they are. A point's nearest is usually still free, and checking that is one bit
// test; only when it is taken are the free points searched. (Searching every step costs a chain
// of dependent vector operations per step.)
float GreedyCost(const float (&rows)[kN][kN], const float* nearest, const std::uint8_t* closest, int start,
                 float abandonAt) {
    // rest[m]: weighted nearest distances of the points matched at steps m..n-1.
    float rest[kN + 1];
    rest[kN] = 0.0f;
    for (int m = kN - 1; m >= 0; --m) {
        const int i = (start + m) % kN;
        rest[m] = rest[m + 1] + static_cast<float>(kN - m) * nearest[i];
    }
    alignas(16) float taken[kN] = {};
    std::uint32_t takenBits = 0;
    float sum = 0.0f;
    int i = start;
    for (int m = 0; m < kN; ++m) {
        float best = nearest[i];
        int j = closest[i];
        if ((takenBits >> j) & 1u) j = NearestFree(rows[i], taken, best);
        takenBits |= 1u << j;
        taken[j] = std::numeric_limits<float>::infinity();
        sum += static_cast<float>(kN - m) * best;
        if (sum + rest[m + 1] >= abandonAt) return sum + rest[m + 1];
        i = (i + 1 == kN) ? 0 : i + 1;
    }
    return sum;
}

}  // namespace

float CloudDistance(const PointCloud& a, const PointCloud& b, float abandonAt) {
    Distances m;
    Fill(a, b, m);
    // Exact nearest-point minima from the full matrix rather than a lattice table: tighter, and
    // the candidate's own table would cost more to build than the whole matrix.
    float boundsAB[kStarts];
    float boundsBA[kStarts];
    StartBounds(m.nearestInB, boundsAB);
    StartBounds(m.nearestInA, boundsBA);

    float best = abandonAt;
    bool found = false;
    for (int s = 0, k = 0; s < kN; s += kStartStep, ++k) {
        if (boundsAB[k] < best) {
            const float cost = GreedyCost(m.ab, m.nearestInB, m.closestInB, s, best);
            if (cost < best) {
                best = cost;
                found = true;
            }
        }
        if (boundsBA[k] < best) {
            if (!m.haveBA) FillBA(a, b, m);
            const float cost = GreedyCost(m.ba, m.nearestInA, m.closestInA, s, best);
            if (cost < best) {
                best = cost;
                found = true;
            }
        }
    }
    if (found) return best;
    // Everything was cut short: report the tightest bound that reached the limit.
    float bound = boundsAB[0];
    for (int k = 0; k < kStarts; ++k) bound = std::min({bound, boundsAB[k], boundsBA[k]});
    return std::max(bound, abandonAt);
}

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

namespace {

// Batcher's odd-even merge sort of kCloudSize values as a fixed list of compare-exchanges, so
// that it runs branch-free on many lanes at once.
struct Exchange {
    std::uint8_t lo, hi;
};
constexpr int kExchanges = [] {
    int count = 0;
    for (int p = 1; p < kCloudSize; p <<= 1)
        for (int k = p; k >= 1; k >>= 1)
            for (int j = k % p; j + k < kCloudSize; j += 2 * k)
                for (int i = 0; i < k && i + j + k < kCloudSize; ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p)) ++count;
    return count;
}();
constexpr std::array<Exchange, kExchanges> kSortNetwork = [] {
    std::array<Exchange, kExchanges> out{};
    int count = 0;
    for (int p = 1; p < kCloudSize; p <<= 1)
        for (int k = p; k >= 1; k >>= 1)
            for (int j = k % p; j + k < kCloudSize; j += 2 * k)
                for (int i = 0; i < k && i + j + k < kCloudSize; ++i)
                    if ((i + j) / (2 * p) == (i + j + k) / (2 * p)) {
                        out[count++] = {static_cast<std::uint8_t>(i + j), static_cast<std::uint8_t>(i + j + k)};
                    }
    return out;
}();

}  // namespace

void DistanceLowerBounds(const std::array<const std::uint8_t*, kCloudSize>& rows, int count, float* out) {
    // kBoundBatch templates side by side: every loop over `l` is one vector operation. Each
    // template's codes are sorted ascending; the smallest weighted sum then pairs weight n - k
    // with the k-th smallest, computed as the sum of the running prefix sums. Integer sums are
    // exact, so nothing depends on the order of the additions.
    constexpr int kB = kBoundBatch;
    for (int first = 0; first < count; first += kB) {
        alignas(16) std::uint8_t codes[kCloudSize][kB];
        for (int i = 0; i < kCloudSize; ++i) std::memcpy(codes[i], rows[i] + first, kB);
        for (const Exchange e : kSortNetwork) {
#if defined(__SSE2__)
            static_assert(kB == 16);
            const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(codes[e.lo]));
            const __m128i y = _mm_load_si128(reinterpret_cast<const __m128i*>(codes[e.hi]));
            _mm_store_si128(reinterpret_cast<__m128i*>(codes[e.lo]), _mm_min_epu8(x, y));
            _mm_store_si128(reinterpret_cast<__m128i*>(codes[e.hi]), _mm_max_epu8(x, y));
#else
            for (int l = 0; l < kB; ++l) {
                const std::uint8_t x = codes[e.lo][l], y = codes[e.hi][l];
                codes[e.lo][l] = x < y ? x : y;
                codes[e.hi][l] = x < y ? y : x;
            }
#endif
        }
        alignas(16) std::uint32_t running[kB] = {}, sum[kB] = {};
        for (int k = 0; k < kCloudSize; ++k) {
            for (int l = 0; l < kB; ++l) {
                const std::uint32_t q = codes[k][l];
                running[l] += q * q;
                sum[l] += running[l];
            }
        }
        constexpr float kStep2 = DistanceField::kStep * DistanceField::kStep;
        for (int l = 0; l < kB && first + l < count; ++l) {
            // Shaved so float rounding never lifts the bound above the exact distance.
            out[first + l] = static_cast<float>(sum[l]) * kStep2 * 0.9999f;
        }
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
