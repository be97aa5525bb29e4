#pragma once
// Synthesises natural-looking drawings of a pattern: the game's test runner draws figures with it
// (`draw ID`), and the figure evaluation measures recognition on it. Deterministic given a seed,
// on every platform (own random generator, no std:: distributions).

#include <cstdint>
#include <vector>

#include "engine/gesture/gesture_pattern.h"

namespace engine::gesture {

// A sampled finger position; t in seconds since the first touch of the figure.
struct TimedPoint {
    float x = 0.0f;
    float y = 0.0f;
    float t = 0.0f;
};
using TimedStroke = std::vector<TimedPoint>;
using TimedFigure = std::vector<TimedStroke>;

struct SynthSettings {
    Point center{0.0f, 0.0f};   // where the figure's bounding box is centred, output units
    float size = 200.0f;        // larger side of the traced template before stretching
    float duration = 0.4f;      // seconds from the first touch to the last release
    float sampleRate = 120.0f;  // samples per second while the finger moves
    float strokeGap = 0.05f;    // seconds between a release and the next touch
    float maxRotationDegrees = 20.0f;
    float maxStretch = 0.2f;      // each axis is scaled by a factor in [1 - s, 1 + s]
    float wobble = 0.02f;         // slow drift of the hand, fraction of `size`
    float jitter = 0.005f;        // per-sample noise, fraction of `size`
    float speedVariation = 0.6f;  // 0: the same smooth speed profile each time; 1: very uneven
    bool mayReverse = true;       // strokes may run backward and come in another order
    int templateIndex = -1;       // template to trace; -1 lets the seed choose
};

// A drawing of `pattern`: one of its templates, rotated, stretched, reversed or reordered, with
// drift and jitter, sampled at a steady rate along an uneven speed profile.
[[nodiscard]] TimedFigure SynthesizeFigure(const GesturePattern& pattern, std::uint64_t seed,
                                           const SynthSettings& settings = {});

// A random scribble: one or two strokes through random points, drawn like a figure. Rotation,
// stretch and template settings do not apply.
[[nodiscard]] TimedFigure SynthesizeScribble(std::uint64_t seed, const SynthSettings& settings = {});

// The figure without its timing, ready for the recognizer.
[[nodiscard]] Figure ToFigure(const TimedFigure& figure);

// Small deterministic generator (SplitMix64) shared by the synthesiser and the evaluations.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
    [[nodiscard]] std::uint64_t Next();
    // Uniform in [lo, hi).
    [[nodiscard]] double Uniform(double lo, double hi);
    // Uniform in [0, n); n > 0.
    [[nodiscard]] int Below(int n);
    // Roughly normal with mean 0 and deviation 1 (sum of uniforms).
    [[nodiscard]] double Normal();

private:
    std::uint64_t state_;
};

}  // namespace engine::gesture
