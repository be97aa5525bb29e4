/*
 * Turns drawn or recorded figures into data that can be replayed as pointer input. Playback
 * measures the whole figure, derives one scale and centre from it, then emits events stroke by
 * stroke. A recorded sample first becomes a one-stroke figure, which playback accepts like a
 * synthesised one.
 */
#include "engine/gesture/figure_playback.h"

#include <algorithm>
#include <limits>

#include "engine/gesture/figure_bounds.h"

namespace engine::gesture {

std::vector<input::TimedPointerEvent> PointerEventsInRect(const TimedFigure& figure, const ScreenRect& rect,
                                                          float fill) {
    using Type = input::TimedPointerEvent::Type;
    std::vector<input::TimedPointerEvent> out;
    const Bounds b = FigureBounds(figure);
    if (b.empty()) return out;
    const float side = static_cast<float>(b.side());
    // A figure without extent gets scale 0, which puts its events at the centre and avoids a
    // division by zero. A 400 by 300 rect, fill 0.6 and side 200 give 300 * 0.6 / 200 = 0.9.
    const float scale = side > 0.0f ? std::min(rect.width, rect.height) * fill / side : 0.0f;
    const glm::vec2 c = rect.center();
    const float mx = static_cast<float>(b.centerX()), my = static_cast<float>(b.centerY());
    const auto place = [&](const TimedPoint& p, Type type) {
        return input::TimedPointerEvent{type, c.x + (p.x - mx) * scale, c.y - (p.y - my) * scale, p.t};
    };
    for (const auto& s : figure) {
        if (s.empty()) continue;
        out.push_back(place(s.front(), Type::Down));
        for (size_t i = 1; i < s.size(); ++i) out.push_back(place(s[i], Type::Move));
        // The release repeats the last point's place and time, so a one-point stroke becomes a
        // down and an up at the same moment.
        out.push_back(place(s.back(), Type::Up));
    }
    return out;
}

TimedFigure TimedFigureOf(const GestureSample& sample) {
    TimedFigure figure(1);
    const bool timed = sample.times.size() == sample.points.size() && !sample.times.empty();
    for (size_t i = 0; i < sample.points.size(); ++i) {
        const double t = timed ? (sample.times[i] - sample.times.front()) / 1000.0 : static_cast<double>(i) / 120.0;
        figure[0].push_back({sample.points[i].x, sample.points[i].y, static_cast<float>(std::max(0.0, t))});
    }
    return figure;
}

}  // namespace engine::gesture
