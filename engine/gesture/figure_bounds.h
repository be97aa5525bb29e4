/*
 * Grows an axis-aligned box from points and derives size and centre from its extremes. Both free
 * functions start with an inverted, infinite box and feed it point after point through add. Size
 * and centre mean something once a point has gone in, so empty() is the test to make before
 * relying on them.
 */
#pragma once
// The bounding box of a stroke or a figure (anything with .x and .y), for fitting figures into
// rectangles and normalising them.

#include <algorithm>
#include <limits>

namespace engine::gesture {

struct Bounds {
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    // An untouched box has minX at +infinity and maxX at -infinity. One finite point makes them
    // equal, so a single point gives width 0 yet is not empty.
    [[nodiscard]] bool empty() const { return minX > maxX; }
    [[nodiscard]] double width() const { return maxX - minX; }
    [[nodiscard]] double height() const { return maxY - minY; }
    [[nodiscard]] double side() const { return std::max(width(), height()); }  // the larger one
    [[nodiscard]] double centerX() const { return (minX + maxX) * 0.5; }
    [[nodiscard]] double centerY() const { return (minY + maxY) * 0.5; }

    template <class P>
    void add(const P& p) {
        // With the running extreme as first argument, a NaN coordinate compares false and leaves
        // it unchanged.
        minX = std::min(minX, static_cast<double>(p.x));
        maxX = std::max(maxX, static_cast<double>(p.x));
        minY = std::min(minY, static_cast<double>(p.y));
        maxY = std::max(maxY, static_cast<double>(p.y));
    }
};

template <class Points>
[[nodiscard]] Bounds StrokeBounds(const Points& points) {
    Bounds b;
    for (const auto& p : points) b.add(p);
    return b;
}

template <class Strokes>
[[nodiscard]] Bounds FigureBounds(const Strokes& strokes) {
    Bounds b;
    for (const auto& s : strokes)
        for (const auto& p : s) b.add(p);
    return b;
}

}  // namespace engine::gesture
