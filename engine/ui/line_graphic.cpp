#include "engine/ui/line_graphic.h"

#include <cmath>

namespace engine::ui {

namespace {

void quad(std::vector<glm::vec2>& out, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

std::vector<glm::vec2> lineTriangles(const Polyline& line, float width) {
    std::vector<glm::vec2> out;
    if (line.empty() || !(width > 0.0f)) return out;
    const float h = width * 0.5f;
    if (line.size() == 1) {
        const glm::vec2 p = line.front();
        quad(out, p + glm::vec2(-h, -h), p + glm::vec2(h, -h), p + glm::vec2(h, h), p + glm::vec2(-h, h));
        return out;
    }
    out.reserve((line.size() - 1) * 6);
    // Square caps on every segment instead of mitred joints: thin lines look the same and no
    // joint angle can make a spike.
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec2 a = line[i], b = line[i + 1];
        const glm::vec2 d = b - a;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len <= 1e-6f) continue;
        const glm::vec2 along = d / len * h;
        const glm::vec2 across{-along.y, along.x};
        const glm::vec2 s = a - along, e = b + along;
        quad(out, s - across, e - across, e + across, s + across);
    }
    if (out.empty()) return lineTriangles(Polyline{line.front()}, width);  // every point the same
    return out;
}

}  // namespace engine::ui
