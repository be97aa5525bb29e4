/*
 * Builds timed drawings from a pattern's template or from random points. Either source yields
 * plain paths that Normalise brings to unit size around the origin; Trace then walks them at an
 * uneven speed, adds drift and noise, and converts to output units and seconds. One generator,
 * seeded per call, runs through all these steps. The order and number of its draws are therefore
 * part of the result: adding, removing or moving a draw changes the figure a given seed produces.
 */
#include "engine/gesture/figure_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/gesture/figure_bounds.h"

namespace engine::gesture {

// The state is a counter that advances by an odd constant, so it passes through all 2^64 values
// before repeating; the shifts and multiplications then scramble a copy of it. Unsigned overflow
// wraps by definition, which keeps the sequence the same everywhere.
std::uint64_t SeededRandom::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SeededRandom::Uniform(double lo, double hi) {
    // Dropping 11 of 64 bits leaves 53, as many as a double holds exactly, and the factor 2^-53
    // brings them into [0, 1).
    return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

int SeededRandom::Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

// Each call takes six draws from the sequence. The sum lies between 0 and 6, so results stay
// within about 4.24 of zero and a single sample cannot jump arbitrarily far.
double SeededRandom::Normal() {
    double sum = 0.0;
    for (int i = 0; i < 6; ++i) sum += Uniform(0.0, 1.0);
    return (sum - 3.0) * std::sqrt(2.0);  // 6 uniforms have variance 1/2
}

namespace {

struct Vec {
    double x;
    double y;
};
using Path = std::vector<Vec>;
constexpr double kTau = 2.0 * std::numbers::pi;

double Length(const Path& path) {
    double sum = 0.0;
    for (size_t i = 1; i < path.size(); ++i) {
        sum += std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    }
    return sum;
}

// Position at arc length `s` along the path.
Vec At(const Path& path, const std::vector<double>& cumulative, double s) {
    // A lone point has no segment to interpolate along.
    if (path.size() == 1) return path[0];
    // Finds the first entry beyond s; the clamp keeps both ends of the segment valid, also when s
    // is the full length. With cumulative lengths 0, 3, 7 and s = 5 the index is 2 and t is (5 -
    // 3) / 4 = 0.5.
    const auto it = std::upper_bound(cumulative.begin(), cumulative.end(), s);
    size_t i = static_cast<size_t>(
        std::clamp<std::ptrdiff_t>(it - cumulative.begin(), 1, static_cast<std::ptrdiff_t>(path.size()) - 1));
    const double span = cumulative[i] - cumulative[i - 1];
    // Repeated points make a segment of length 0, where t stays 0 instead of dividing by zero.
    const double t = span > 0.0 ? std::clamp((s - cumulative[i - 1]) / span, 0.0, 1.0) : 0.0;
    return {path[i - 1].x + t * (path[i].x - path[i - 1].x), path[i - 1].y + t * (path[i].y - path[i - 1].y)};
}

// Fraction of the stroke's length covered at time fraction u. A blend of a minimum-jerk profile
// (slow start and end, as a hand moves) with steady speed, bent by a random hesitation and a
// random bias toward the start or the end. Monotone, 0 at 0 and 1 at 1.
struct SpeedProfile {
    double smooth;      // weight of the minimum-jerk part
    double hesitation;  // |h| < 1 keeps the warp monotone
    double bias;        // exponent of the time warp

    double operator()(double u) const {
        // The slope of this warp is 1 + hesitation * cos(kTau * u), which stays positive while the
        // hesitation is below 1 in size, so the finger never runs backward.
        double w = u + hesitation * std::sin(kTau * u) / kTau;
        w = std::pow(std::clamp(w, 0.0, 1.0), bias);
        // This polynomial has zero slope at 0 and at 1 and passes through the middle: w = 0.5
        // gives 0.125 * (10 - 7.5 + 1.5) = 0.5.
        const double jerk = w * w * w * (10.0 - 15.0 * w + 6.0 * w * w);
        return (1.0 - smooth) * w + smooth * jerk;
    }
};

// Traces unit-sized paths (centred, larger side 1) into a timed figure.
TimedFigure Trace(std::vector<Path> paths, SeededRandom& rng, const SynthSettings& st) {
    TimedFigure out;
    if (paths.empty()) return out;
    // Capping the variation at 1 keeps the hesitation drawn below within 0.8, as the profile
    // needs.
    const double variation = std::clamp(static_cast<double>(st.speedVariation), 0.0, 1.0);
    const double rate = std::max(1.0, static_cast<double>(st.sampleRate));

    std::vector<double> lengths;
    double total = 0.0;
    for (const Path& p : paths) {
        lengths.push_back(Length(p));
        total += lengths.back();
    }
    const double gaps = st.strokeGap * static_cast<double>(paths.size() - 1);
    // The pauses come out of the total time. The floor of 40 percent keeps many strokes or long
    // gaps from leaving zero or negative time to draw in.
    const double drawTime = std::max(static_cast<double>(st.duration) - gaps, 0.4 * st.duration);

    // Slow drift of the hand over the whole figure: two sinusoids per axis along the path.
    double phase[4], freq[4];
    // Drawn once per figure, so its strokes share one drift.
    for (int k = 0; k < 4; ++k) {
        phase[k] = rng.Uniform(0.0, kTau);
        freq[k] = rng.Uniform(0.5, 1.5);
    }
    const double wobble = st.wobble;
    const double jitter = st.jitter;

    double t0 = 0.0;
    double walked = 0.0;  // arc length of the strokes already drawn
    for (size_t si = 0; si < paths.size(); ++si) {
        const Path& path = paths[si];
        std::vector<double> cumulative(path.size(), 0.0);
        for (size_t i = 1; i < path.size(); ++i) {
            cumulative[i] = cumulative[i - 1] + std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
        }
        const double length = lengths[si];
        // Time is shared out by length: strokes of 1 and 3 units get a quarter and three quarters.
        // If no stroke has any length, each gets an equal part.
        const double time = total > 0.0 ? drawTime * length / total : drawTime / paths.size();
        // Values in a braced list are evaluated left to right, so the three draws have a fixed
        // order. Ordinary function arguments would not guarantee that.
        const SpeedProfile profile{rng.Uniform(0.3, 0.9), rng.Uniform(-0.8, 0.8) * variation,
                                   std::exp(rng.Uniform(-0.4, 0.4) * variation)};
        // Both ends are sampled: 0.25 s at 120 per second gives 30 steps and 31 samples. The
        // minimum of 2 keeps the division by samples - 1 valid.
        const int samples = std::max(2, static_cast<int>(std::ceil(time * rate)) + 1);
        TimedStroke stroke;
        stroke.reserve(samples);
        for (int k = 0; k < samples; ++k) {
            const double u = static_cast<double>(k) / (samples - 1);
            const double s = profile(u) * length;
            const Vec p = At(path, cumulative, s);
            // Progress is measured over the whole figure, so the drift carries on from one stroke
            // to the next instead of starting afresh.
            const double along = total > 0.0 ? (walked + s) / total : 0.0;
            const double dx = wobble * (std::sin(kTau * freq[0] * along + phase[0]) +
                                        0.5 * std::sin(kTau * 2.0 * freq[1] * along + phase[1]));
            const double dy = wobble * (std::sin(kTau * freq[2] * along + phase[2]) +
                                        0.5 * std::sin(kTau * 2.0 * freq[3] * along + phase[3]));
            // Separate statements for x and y fix which of them takes its noise first.
            const double x = p.x + dx + jitter * rng.Normal();
            const double y = p.y + dy + jitter * rng.Normal();
            stroke.push_back({static_cast<float>(st.center.x + st.size * x),
                              static_cast<float>(st.center.y + st.size * y), static_cast<float>(t0 + u * time)});
        }
        out.push_back(std::move(stroke));
        walked += length;
        t0 += time + st.strokeGap;
    }
    return out;
}

// Centres the paths' bounding box on the origin and scales its larger side to 1.
void Normalise(std::vector<Path>& paths) {
    // A single point has side 0 and an empty list has side -infinity. Both fall back to scale 1:
    // the point just moves to the origin, and for the empty list the loop does nothing.
    const Bounds b = FigureBounds(paths);
    const double size = b.side();
    const double scale = size > 0.0 && std::isfinite(size) ? 1.0 / size : 1.0;
    const double cx = b.centerX(), cy = b.centerY();
    for (Path& p : paths) {
        for (Vec& v : p) v = {(v.x - cx) * scale, (v.y - cy) * scale};
    }
}

}  // namespace

TimedFigure SynthesizeFigure(const GesturePattern& pattern, std::uint64_t seed, const SynthSettings& st) {
    SeededRandom rng(seed);
    const auto& templates = pattern.templates();
    // A valid templateIndex takes no draw, so the same seed then gives other rotations and noise
    // than when the seed picks the template.
    const int index = st.templateIndex >= 0 && st.templateIndex < static_cast<int>(templates.size())
                          ? st.templateIndex
                          : rng.Below(static_cast<int>(templates.size()));

    std::vector<Path> paths;
    for (const Stroke& stroke : templates[index].strokes) {
        Path path;
        for (const Point& p : stroke) {
            // Points that are not finite are left out, and a stroke with none left is dropped, so
            // Trace gets no empty path.
            if (std::isfinite(p.x) && std::isfinite(p.y)) path.push_back({p.x, p.y});
        }
        if (!path.empty()) paths.push_back(std::move(path));
    }
    // Must come before the stretch and rotation, which work around the origin. The box is not
    // fitted again afterwards, so the finished figure can be larger or smaller than the requested
    // size.
    Normalise(paths);

    const double angle = rng.Uniform(-1.0, 1.0) * st.maxRotationDegrees * std::numbers::pi / 180.0;
    const double sx = 1.0 + rng.Uniform(-1.0, 1.0) * st.maxStretch;
    const double sy = 1.0 + rng.Uniform(-1.0, 1.0) * st.maxStretch;
    const double c = std::cos(angle), s = std::sin(angle);
    for (Path& path : paths) {
        for (Vec& v : path) {
            // Stretching first applies the factors along the template's own axes; the rotation
            // then turns the stretched shape.
            const double x = v.x * sx, y = v.y * sy;
            v = {c * x - s * y, s * x + c * y};
        }
    }
    if (st.mayReverse) {
        for (Path& path : paths) {
            if (rng.Below(2) == 1) std::reverse(path.begin(), path.end());
        }
        // A Fisher-Yates shuffle from the back: each step swaps the last unsettled path with one
        // from [0, i), possibly itself.
        for (size_t i = paths.size(); i > 1; --i) {
            std::swap(paths[i - 1], paths[static_cast<size_t>(rng.Below(static_cast<int>(i)))]);
        }
    }
    return Trace(std::move(paths), rng, st);
}

TimedFigure SynthesizeScribble(std::uint64_t seed, const SynthSettings& st) {
    SeededRandom rng(seed);
    const int strokes = rng.Below(4) == 0 ? 2 : 1;
    std::vector<Path> paths;
    for (int k = 0; k < strokes; ++k) {
        // Gives 4 to 10 corners, so the curve below has at least three segments.
        const int count = 4 + rng.Below(7);
        Path corners;
        for (int i = 0; i < count; ++i) corners.push_back({rng.Uniform(0, 1), rng.Uniform(0, 1)});
        if (rng.Below(2) == 0) {
            paths.push_back(std::move(corners));
            continue;
        }
        // Smooth variant: a Catmull-Rom curve through the same points.
        Path curve;
        for (int i = 0; i + 1 < count; ++i) {
            // The curve needs a neighbour on each side of a segment; at the ends the end corner
            // stands in for the absent one.
            const Vec p0 = corners[std::max(i - 1, 0)], p1 = corners[i], p2 = corners[i + 1],
                      p3 = corners[std::min(i + 2, count - 1)];
            // Stops at t = 7/8 because t = 1 is the next segment's first point. The final corner
            // is added after the loop, so 4 corners give 3 * 8 + 1 = 25 points.
            for (int j = 0; j < 8; ++j) {
                const double t = j / 8.0, t2 = t * t, t3 = t2 * t;
                const auto blend = [&](double a, double b, double cc, double d) {
                    return 0.5 *
                           (2 * b + (-a + cc) * t + (2 * a - 5 * b + 4 * cc - d) * t2 + (-a + 3 * b - 3 * cc + d) * t3);
                };
                curve.push_back({blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)});
            }
        }
        curve.push_back(corners.back());
        paths.push_back(std::move(curve));
    }
    Normalise(paths);
    return Trace(std::move(paths), rng, st);
}

// Empty strokes are kept, so stroke indices match those of the timed figure.
Figure ToFigure(const TimedFigure& figure) {
    Figure out;
    out.reserve(figure.size());
    for (const TimedStroke& stroke : figure) {
        Stroke s;
        s.reserve(stroke.size());
        for (const TimedPoint& p : stroke) s.push_back({p.x, p.y});
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace engine::gesture
