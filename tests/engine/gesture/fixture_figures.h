#pragma once
// A small figure set built in code for the engine's gesture tests, so they depend on no game
// asset: shapes far apart, a line in several directions and a cross of two separate strokes.

#include <cmath>
#include <numbers>

#include "engine/gesture/pattern_set.h"

namespace engine::gesture::testing {

inline Figure FixturePolyline(std::initializer_list<Point> corners) { return {Stroke(corners)}; }

inline Figure FixtureCircle() {
    Stroke s;
    for (int i = 0; i <= 64; ++i) {
        const double a = i * 2 * std::numbers::pi / 64;
        s.push_back({static_cast<float>(100 + 50 * std::cos(a)), static_cast<float>(100 + 50 * std::sin(a))});
    }
    return {s};
}

// "Circle", "Triangle", "Bolt" (three legs), "Line" (eight directions) and "Cross" (two strokes),
// y down.
inline const PatternSet& FixtureFigures() {
    static const PatternSet set = [] {
        PatternSet s;
        s.Add(MakePattern("Circle", {FixtureCircle()}));
        s.Add(MakePattern("Triangle", {FixturePolyline({{50, 0}, {100, 90}, {0, 90}, {50, 0}})}));
        s.Add(MakePattern("Bolt", {FixturePolyline({{120, 0}, {40, 100}, {140, 100}, {60, 200}})}));
        std::vector<Figure> lines;
        for (int k = 0; k < 8; ++k) {
            const double a = k * std::numbers::pi / 8;
            const float x = static_cast<float>(100 * std::cos(a)), y = static_cast<float>(100 * std::sin(a));
            lines.push_back(FixturePolyline({{-x, -y}, {x, y}}));
        }
        s.Add(MakePattern("Line", lines));
        s.Add(MakePattern("Cross", {{Stroke{{0, 0}, {100, 100}}, Stroke{{100, 0}, {0, 100}}}}));
        return s;
    }();
    return set;
}

}  // namespace engine::gesture::testing
