#include "engine/gesture/resample.h"

#include <cmath>

namespace engine::gesture {
namespace {

struct Vec {
    double x;
    double y;
};

bool Finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double Distance(Vec a, Vec b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Calls segment(from, to, stroke) for each pair of successive finite points of one stroke; strokes
// are numbered by the ones that hold a finite point.
template <typename Segment>
void ForEachSegment(const Figure& figure, Segment segment) {
    int index = 0;
    for (const Stroke& stroke : figure) {
        bool havePrevious = false;
        Vec previous{};
        for (const Point& p : stroke) {
            if (!Finite(p)) continue;
            const Vec v{p.x, p.y};
            if (havePrevious) segment(previous, v, index);
            previous = v;
            havePrevious = true;
        }
        if (havePrevious) ++index;
    }
}

}  // namespace

bool ResamplePath(const Figure& figure, ResampledPath& out) {
    bool any = false;
    Vec first{}, last{};
    int lastStroke = 0;
    int strokes = 0;
    for (const Stroke& stroke : figure) {
        bool inThis = false;
        for (const Point& p : stroke) {
            if (!Finite(p)) continue;
            if (!any) first = {p.x, p.y};
            last = {p.x, p.y};
            lastStroke = strokes;
            any = inThis = true;
        }
        if (inThis) ++strokes;
    }
    if (!any) return false;
    double length = 0.0;
    ForEachSegment(figure, [&](Vec a, Vec b, int) { length += Distance(a, b); });
    if (!(length > 0.0) || !std::isfinite(length)) return false;

    const double interval = length / (kCloudSize - 1);
    int count = 0;
    const auto put = [&](Vec v, int stroke) {
        out.x[count] = v.x;
        out.y[count] = v.y;
        out.stroke[count] = stroke;
        ++count;
    };
    put(first, 0);
    double carried = 0.0;  // path walked since the last sample
    ForEachSegment(figure, [&](Vec from, Vec to, int stroke) {
        double segment = Distance(from, to);
        while (carried + segment >= interval && count < kCloudSize) {
            const double t = (interval - carried) / segment;
            from = {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
            put(from, stroke);
            segment = Distance(from, to);
            carried = 0.0;
        }
        carried += segment;
    });
    // Rounding can leave the last sample short of the end of the path.
    while (count < kCloudSize) put(last, lastStroke);
    return true;
}

}  // namespace engine::gesture
