#include "engine/gesture/point_cloud.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Squared distances between every point of a (rows) and every point of b (columns), with the
// nearest-point distance of every point of either cloud. One matrix serves both matching
// directions: b-to-a matching reads its columns.
struct Distances {
    alignas(32) float d[kN][kN];
    alignas(32) float nearestInB[kN];  // per point of a: row minima
    alignas(32) float nearestInA[kN];  // per point of b: column minima
};

void Fill(const PointCloud& a, const PointCloud& b, Distances& m) {
    // Local copies: the compiler then knows no store to the matrix changes them, and vectorises
    // the inner loops without run-time alias checks. Minima are taken element-wise (8 lanes,
    // then a short scalar tail) because a plain min reduction does not vectorise without
    // fast-math.
    alignas(32) float bx[kN], by[kN], columns[kN];
    for (int j = 0; j < kN; ++j) {
        bx[j] = b.x(j);
        by[j] = b.y(j);
        columns[j] = std::numeric_limits<float>::infinity();
    }
    constexpr int kLanes = 8;
    static_assert(kN % kLanes == 0);
    for (int i = 0; i < kN; ++i) {
        const float x = a.x(i), y = a.y(i);
        alignas(32) float row[kN];
        for (int j = 0; j < kN; ++j) {
            const float dx = x - bx[j];
            const float dy = y - by[j];
            const float d = dx * dx + dy * dy;
            row[j] = d;
            columns[j] = d < columns[j] ? d : columns[j];
        }
        alignas(32) float lanes[kLanes];
        for (int l = 0; l < kLanes; ++l) lanes[l] = row[l];
        for (int c = kLanes; c < kN; c += kLanes) {
            for (int l = 0; l < kLanes; ++l) lanes[l] = row[c + l] < lanes[l] ? row[c + l] : lanes[l];
        }
        float nearest = lanes[0];
        for (int l = 1; l < kLanes; ++l) nearest = lanes[l] < nearest ? lanes[l] : nearest;
        m.nearestInB[i] = nearest;
        std::copy(row, row + kN, m.d[i]);
    }
    std::copy(columns, columns + kN, m.nearestInA);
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
// can only grow, so matching stops as soon as it reaches `abandonAt`.
// `Transposed` matches b's points into a's, reading the matrix by columns.
template <bool Transposed>
float GreedyCost(const Distances& dist, int start, float abandonAt) {
    const float* nearest = Transposed ? dist.nearestInA : dist.nearestInB;
    // rest[m]: weighted nearest distances of the points matched at steps m..n-1.
    float rest[kN + 1];
    rest[kN] = 0.0f;
    for (int m = kN - 1; m >= 0; --m) {
        const int i = (start + m) % kN;
        rest[m] = rest[m + 1] + static_cast<float>(kN - m) * nearest[i];
    }
    std::uint8_t free[kN];
    for (int j = 0; j < kN; ++j) free[j] = static_cast<std::uint8_t>(j);
    int freeCount = kN;
    float sum = 0.0f;
    int i = start;
    for (int m = 0; m < kN; ++m) {
        const auto at = [&dist, i](int j) { return Transposed ? dist.d[j][i] : dist.d[i][j]; };
        int bestSlot = 0;
        float best = at(free[0]);
        for (int slot = 1; slot < freeCount; ++slot) {
            const float d = at(free[slot]);
            bestSlot = d < best ? slot : bestSlot;
            best = d < best ? d : best;
        }
        free[bestSlot] = free[--freeCount];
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
            const float cost = GreedyCost<false>(m, s, best);
            if (cost < best) {
                best = cost;
                found = true;
            }
        }
        if (boundsBA[k] < best) {
            const float cost = GreedyCost<true>(m, s, best);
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

using detail::kFieldStep;

template <int Cells>
DistanceField<Cells>::DistanceField(const PointCloud& cloud) {
    alignas(32) float px[kCloudSize], py[kCloudSize];
    for (int i = 0; i < kCloudSize; ++i) {
        px[i] = cloud.x(i);
        py[i] = cloud.y(i);
    }
    // Cells of one row at a time, point by point: the inner loop runs over cells and vectorises.
    alignas(32) float cx[Cells];
    for (int c = 0; c < Cells; ++c) cx[c] = (c + 0.5f) * 2.0f / Cells - 1.0f;
    for (int row = 0; row < Cells; ++row) {
        const float y = (row + 0.5f) * 2.0f / Cells - 1.0f;
        alignas(32) float best[Cells];
        for (int c = 0; c < Cells; ++c) best[c] = std::numeric_limits<float>::infinity();
        for (int i = 0; i < kCloudSize; ++i) {
            const float dy = y - py[i];
            const float dy2 = dy * dy;
            const float x = px[i];
            for (int c = 0; c < Cells; ++c) {
                const float dx = cx[c] - x;
                const float d = dx * dx + dy2;
                best[c] = d < best[c] ? d : best[c];
            }
        }
        for (int c = 0; c < Cells; ++c) {
            const int q = static_cast<int>(std::sqrt(best[c]) / kFieldStep);  // rounds down
            steps_[row * Cells + c] = static_cast<std::uint8_t>(std::min(q, 255));
        }
    }
}

template class DistanceField<16>;
template class DistanceField<32>;

float DistanceLowerBound(const float* aToB, const float* bToA) {
    float ab[kStarts], ba[kStarts];
    StartBounds(aToB, ab);
    StartBounds(bToA, ba);
    float bound = std::numeric_limits<float>::infinity();
    for (int k = 0; k < kStarts; ++k) bound = std::min({bound, ab[k], ba[k]});
    return bound;
}

}  // namespace engine::gesture
