/*
 * Turns raw strokes into templates, and templates into a pattern that does not change afterwards.
 * A template is computed once: strokes give a normalised cloud, and the cloud gives the distance
 * field. The pattern then derives a second list for matching, made of the templates themselves
 * followed by turned copies rebuilt from their strokes. MakePattern is all or nothing, so one
 * unusable figure yields no pattern.
 */
#include "engine/gesture/gesture_pattern.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace engine::gesture {

std::optional<GestureTemplate> GestureTemplate::FromStrokes(Figure strokes) {
    auto cloud = PointCloud::FromFigure(strokes);
    if (!cloud) return std::nullopt;
    return GestureTemplate{std::move(strokes), *cloud, DistanceField(*cloud)};
}

GesturePattern::GesturePattern(std::string id, std::vector<GestureTemplate> templates, PatternOptions options)
    : id_(std::move(id)), templates_(std::move(templates)), options_(std::move(options)) {
    assert(!templates_.empty() && "a pattern needs at least one template");
    // With two templates and rotations {-15, 15} this list ends up with 2 + 2 * 2 = 6 entries, the
    // unturned two first.
    matched_ = templates_;
    for (const GestureTemplate& t : templates_) {
        for (const float degrees : options_.rotations) {
            // A turned figure with extent keeps it, so this cannot fail for a valid template.
            if (auto turned = GestureTemplate::FromStrokes(RotateFigure(t.strokes, degrees))) {
                matched_.push_back(std::move(*turned));
            }
        }
    }
}

Figure RotateFigure(const Figure& figure, float degrees) {
    double cx = 0.0, cy = 0.0;
    long count = 0;
    for (const Stroke& s : figure) {
        for (const Point& p : s) {
            // A NaN or infinite coordinate would spoil the whole centroid, so such points do not
            // count towards it.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            cx += p.x;
            cy += p.y;
            ++count;
        }
    }
    // Without a finite point there is no centre to turn about, and the division below would be by
    // zero.
    if (count == 0) return figure;
    cx /= count;
    cy /= count;
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), sn = std::sin(a);
    Figure out = figure;
    for (Stroke& s : out) {
        for (Point& p : s) {
            // Both offsets are read before p is overwritten. At 90 degrees the offset (1, 0)
            // becomes (0, 1), from right to below, which is clockwise with y down.
            const double x = p.x - cx, y = p.y - cy;
            p = {static_cast<float>(cx + c * x - sn * y), static_cast<float>(cy + sn * x + c * y)};
        }
    }
    return out;
}

PatternHandle MakePattern(std::string id, const std::vector<Figure>& figures, PatternOptions options) {
    if (figures.empty()) return nullptr;
    std::vector<GestureTemplate> templates;
    templates.reserve(figures.size());
    for (const Figure& figure : figures) {
        auto t = GestureTemplate::FromStrokes(figure);
        if (!t) return nullptr;
        templates.push_back(std::move(*t));
    }
    return std::make_shared<const GesturePattern>(std::move(id), std::move(templates), std::move(options));
}

}  // namespace engine::gesture
