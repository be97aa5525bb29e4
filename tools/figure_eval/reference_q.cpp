/*
 * Turns drawn strokes into normalised point clouds and finds the labelled template cloud closest
 * to a candidate. Prepare builds a cloud; Classify then walks the templates and hands its current
 * limit to Distance, which uses table-based estimates to skip starting points and passes the
 * shrinking limit on to GreedyCost. Prepare's scaling, its table and CellOf must agree that the
 * grid spans -1 to 1 on both axes. Templates are held as bare pointers, so their clouds must stay
 * alive and in place while Classify can reach them.
 */
#include "reference_q.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace figure_eval {
namespace {

constexpr int kN = ReferenceQ::kPoints;
constexpr int kM = ReferenceQ::kGrid;
// Starting points: every floor(n^0.5)-th point.
constexpr int kStep = 5;
// With 32 points, 25 <= 32 < 36 confirms the step of 5. The starts are then 0, 5, ..., 30, which
// is (32 + 4) / 5 = 7 of them.
static_assert(kStep * kStep <= kN && (kStep + 1) * (kStep + 1) > kN);
constexpr int kStarts = (kN + kStep - 1) / kStep;
constexpr float kInf = std::numeric_limits<float>::infinity();

struct P {
    double x, y;
    int stroke;
};

// The figure's finite points, labelled with their stroke.
std::vector<P> PointsOf(const engine::gesture::Figure& figure) {
    std::vector<P> out;
    int id = 0;
    for (const auto& stroke : figure) {
        bool any = false;
        for (const auto& p : stroke) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            out.push_back({p.x, p.y, id});
            any = true;
        }
        // A stroke without finite points uses up no label, so labels stay consecutive.
        id += any ? 1 : 0;
    }
    return out;
}

double PathLength(const std::vector<P>& pts) {
    double d = 0.0;
    for (size_t i = 1; i < pts.size(); ++i) {
        if (pts[i].stroke == pts[i - 1].stroke) d += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    }
    return d;
}

// n points evenly spaced along the strokes; the jump between strokes adds no length.
std::vector<P> Resample(std::vector<P> pts, int n) {
    // n points leave n - 1 gaps. The caller must pass at least one point and a positive length,
    // since pts[0] is read unconditionally.
    const double interval = PathLength(pts) / (n - 1);
    double walked = 0.0;
    std::vector<P> out{pts[0]};
    for (size_t i = 1; i < pts.size(); ++i) {
        // `walked` is kept across the jump, so a gap begun at the end of one stroke is completed
        // in the next.
        if (pts[i].stroke != pts[i - 1].stroke) continue;
        const double d = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
        if (walked + d >= interval && d > 0.0) {
            // `walked` is below `interval` here, so t lies above 0 and at most at 1. With an
            // interval of 3, 1 already walked and a segment of 4, t is 0.5.
            const double t = (interval - walked) / d;
            const P q{pts[i - 1].x + t * (pts[i].x - pts[i - 1].x), pts[i - 1].y + t * (pts[i].y - pts[i - 1].y),
                      pts[i].stroke};
            out.push_back(q);
            // The next pass measures from q to the old pts[i], so one long segment can yield
            // several points.
            pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(i), q);  // q starts the next segment
            walked = 0.0;
        } else {
            walked += d;
        }
    }
    // Rounding can leave the last point short of the end.
    while (static_cast<int>(out.size()) < n) out.push_back(pts.back());
    out.resize(n);
    return out;
}

// -1 falls in cell 0, 0 in cell 32, and 1 would give 64, which the clamp brings back to 63.
int CellOf(float v) { return std::clamp(static_cast<int>((v + 1.0f) * 0.5f * kM), 0, kM - 1); }

float SquaredDistance(const ReferenceQ::Cloud& a, int i, const ReferenceQ::Cloud& b, int j) {
    const float dx = a.x[i] - b.x[j], dy = a.y[i] - b.y[j];
    return dx * dx + dy * dy;
}

// Lower bound of the greedy cost of `a` against `b` for every start, from b's look-up table.
std::array<float, kStarts> LowerBounds(const ReferenceQ::Cloud& a, const ReferenceQ::Cloud& b) {
    std::array<float, kStarts> bounds{};
    // sat[i] is the running sum of the distances of points 0 to i, which lets the other starts be
    // derived without new look-ups.
    float sat[kN];
    for (int i = 0; i < kN; ++i) {
        const int index = b.lut[CellOf(a.y[i]) * kM + CellOf(a.x[i])];
        const float d = SquaredDistance(a, i, b, index);
        sat[i] = i == 0 ? d : sat[i - 1] + d;
        bounds[0] += static_cast<float>(kN - i) * d;
    }
    for (int i = kStep, j = 1; i < kN; i += kStep, ++j) {
        // Starting at i raises the weight of every point from i on by i, and changes that of the
        // earlier ones by i - n. For i = 5, point 5 goes from 27 to 32 and point 0 from 32 to 5.
        bounds[j] = bounds[0] + static_cast<float>(i) * sat[kN - 1] - static_cast<float>(kN) * sat[i - 1];
    }
    return bounds;
}

// Greedy matching from `start`: each point of `a` in turn takes the nearest free point of `b`,
// weighted from n down to 1; stops once the sum reaches `minSoFar`.
float GreedyCost(const ReferenceQ::Cloud& a, const ReferenceQ::Cloud& b, int start, float minSoFar) {
    bool matched[kN] = {};
    float sum = 0.0f;
    int i = start;
    int weight = kN;
    do {
        // Each turn takes one point of `b` and there are as many turns as points, so a free one is
        // always left; finding it relies on finite coordinates.
        int index = -1;
        float nearest = kInf;
        for (int j = 0; j < kN; ++j) {
            if (matched[j]) continue;
            const float d = SquaredDistance(a, i, b, j);
            if (d < nearest) {
                nearest = d;
                index = j;
            }
        }
        matched[index] = true;
        sum += static_cast<float>(weight) * nearest;
        // Terms are never negative, so the sum cannot fall again; the partial value is at least
        // `minSoFar` and the caller's min discards it.
        if (sum >= minSoFar) return sum;
        --weight;
        i = (i + 1) % kN;
    } while (i != start);
    return sum;
}

}  // namespace

std::optional<ReferenceQ::Cloud> ReferenceQ::Prepare(const engine::gesture::Figure& figure) {
    std::vector<P> pts = PointsOf(figure);
    // The negated comparison also turns away a NaN length.
    if (pts.empty() || !(PathLength(pts) > 0.0) || !std::isfinite(PathLength(pts))) return std::nullopt;
    pts = Resample(std::move(pts), kN);
    double minX = pts[0].x, maxX = minX, minY = pts[0].y, maxY = minY, cx = 0.0, cy = 0.0;
    for (const P& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double size = std::max(maxX - minX, maxY - minY);
    // A positive path length is not enough: a stroke going back and forth in step with the
    // sampling interval can put all samples on one spot.
    if (!(size > 0.0) || !std::isfinite(size)) return std::nullopt;
    for (const P& p : pts) {
        // The centroid is taken in scaled units, so it can be subtracted directly after scaling.
        // Scaled values and centroid both lie in 0 to 1, which keeps the centred ones within -1 to
        // 1.
        cx += (p.x - minX) / size / kN;
        cy += (p.y - minY) / size / kN;
    }
    Cloud c;
    for (int i = 0; i < kN; ++i) {
        c.x[i] = static_cast<float>((pts[i].x - minX) / size - cx);
        c.y[i] = static_cast<float>((pts[i].y - minY) / size - cy);
    }
    for (int row = 0; row < kM; ++row) {
        for (int col = 0; col < kM; ++col) {
            // Distances are measured from the cell's centre: column 0 is at -0.984375 and column
            // 63 at 0.984375. Rows follow y, as in the index LowerBounds computes.
            const float x = -1.0f + (col + 0.5f) * 2.0f / kM, y = -1.0f + (row + 0.5f) * 2.0f / kM;
            int index = 0;
            float nearest = kInf;
            for (int i = 0; i < kN; ++i) {
                const float d = (c.x[i] - x) * (c.x[i] - x) + (c.y[i] - y) * (c.y[i] - y);
                if (d < nearest) {
                    nearest = d;
                    index = i;
                }
            }
            c.lut[row * kM + col] = static_cast<std::uint8_t>(index);
        }
    }
    return c;
}

// Greedy matching is not symmetric, hence the two directions. When nothing beats `minSoFar`, that
// value comes back unchanged, so callers must test for strictly less.
float ReferenceQ::Distance(const Cloud& candidate, const Cloud& tmpl, float minSoFar) {
    const std::array<float, kStarts> lb1 = LowerBounds(candidate, tmpl);
    const std::array<float, kStarts> lb2 = LowerBounds(tmpl, candidate);
    for (int i = 0, k = 0; i < kN; i += kStep, ++k) {
        if (lb1[k] < minSoFar) minSoFar = std::min(minSoFar, GreedyCost(candidate, tmpl, i, minSoFar));
        if (lb2[k] < minSoFar) minSoFar = std::min(minSoFar, GreedyCost(tmpl, candidate, i, minSoFar));
    }
    return minSoFar;
}

float ReferenceQ::Score(float distance) {
    // The weights 32 down to 1 add up to 528, so distance / 528 is a weighted mean square. A
    // distance of 21.12 gives a root of 0.2 and a score of 0.5.
    constexpr float kWeights = kN * (kN + 1) / 2.0f;
    // Catches NaN as well as negative values; an infinite distance ends at 0 through the clamp.
    if (!(distance >= 0.0f)) return 0.0f;
    return std::clamp(1.0f - std::sqrt(distance / kWeights) / 0.4f, 0.0f, 1.0f);
}

ReferenceQ::Answer ReferenceQ::Classify(const Cloud& candidate, bool runnerUp) const {
    Answer a;
    float best = kInf, second = kInf;
    for (const Entry& t : templates_) {
        const bool sameAsBest = t.label == a.best;
        // A template of the current best label can only improve `best`, so it gets the tighter
        // limit. Another label matters as soon as it beats `second`, but only when a runner-up is
        // wanted.
        const float limit = (!runnerUp || sameAsBest) ? best : second;
        const float d = Distance(candidate, *t.cloud, limit);
        if (!(d < limit)) continue;
        if (d < best) {
            // The old best becomes runner-up only if its label differs. Distances 5 for label 0,
            // then 3 and 2 for label 1, end with label 1 at 2 and label 0 at 5.
            if (!sameAsBest) {
                a.runnerUp = a.best;
                second = best;
            }
            a.best = t.label;
            best = d;
        } else if (!sameAsBest) {
            a.runnerUp = t.label;
            second = d;
        }
    }
    // Without templates both distances are infinite and both labels stay -1.
    a.bestDistance = best;
    a.runnerUpDistance = second;
    return a;
}

}  // namespace figure_eval
