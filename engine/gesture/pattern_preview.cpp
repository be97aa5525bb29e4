/*
 * Draws the first template of a pattern in two stages. SetPattern stores the handle and has Redraw
 * convert the strokes into unit-square polylines, which are kept; collectLines then only scales
 * and shifts them into the rectangle it is given, so a new size needs no Redraw. Setting by id
 * ends in the overload that takes a handle, which keeps patternId and the drawing in step with the
 * pattern.
 */
#include "engine/gesture/pattern_preview.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/gesture/figure_bounds.h"
#include "engine/gesture/gesture_library.h"

namespace engine::gesture {

void PatternPreview::describe(TypeBuilder<PatternPreview>& t) {
    // No raycastTarget: a preview stays out of the interface ray cast.
    t.field("patternId", &PatternPreview::patternId)
        .field("color", &ui::Graphic::color)
        .field("lineWidth", &ui::LineGraphic::lineWidth)
        .field("margin", &PatternPreview::margin)
        .op("Redraw", &PatternPreview::Redraw)
        .op("SetPattern", static_cast<void (PatternPreview::*)(std::string_view)>(&PatternPreview::SetPattern));
}

PatternPreview::PatternPreview() {
    raycastTarget = false;
    lineWidth = 4.0f;
}

const std::string& PatternPreview::id() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return pattern_ ? pattern_->id() : none;
}

void PatternPreview::Awake() {
    // A pattern set before this call wins over the authored id.
    if (!patternId.empty() && !pattern_) SetPattern(std::string_view(patternId));
}

void PatternPreview::SetPattern(PatternHandle pattern) {
    pattern_ = std::move(pattern);
    if (pattern_) patternId = pattern_->id();
    Redraw();
}

void PatternPreview::SetPattern(std::string_view id) {
    auto* library = engine().service<GestureLibrary>();
    PatternHandle found = library ? library->find(id) : nullptr;
    if (!found) {
        // Only the last reported id is remembered: failing look-ups of A, A, B, A log three
        // errors. A missing library is reported under the same rule.
        if (!reportedId_ || *reportedId_ != id) {
            LogError("Gesture: pattern preview '" + object().path() + "': " +
                     (library ? "no figure '" + std::string(id) + "' in the pattern set"
                              : std::string("the gesture library service is missing")));
            reportedId_ = std::string(id);
        }
        return;
    }
    // The id may be a view of patternId itself, which this call overwrites, so it must not be read
    // afterwards.
    SetPattern(std::move(found));
}

void PatternPreview::Redraw() {
    // Cleared before the checks, so a null pattern or one without extent leaves an empty drawing,
    // not the previous one.
    shape_.clear();
    if (!pattern_ || pattern_->templates().empty()) return;
    const Figure& strokes = pattern_->templates().front().strokes;
    const Bounds b = FigureBounds(strokes);
    const float x0 = static_cast<float>(b.minX), y0 = static_cast<float>(b.minY);
    const float x1 = static_cast<float>(b.maxX), y1 = static_cast<float>(b.maxY);
    const float side = static_cast<float>(b.side());
    if (b.empty() || !(side > 0.0f)) return;
    // Centred in the unit square at its larger side; y flipped, as figure files grow downward.
    const float ox = 0.5f - (x1 - x0) / side * 0.5f, oy = 0.5f - (y1 - y0) / side * 0.5f;
    // A figure 100 wide and 50 high has side 100, ox 0 and oy 0.25: its top edge lands at y 0.75
    // and its bottom edge at 0.25.
    for (const auto& s : strokes) {
        ui::Polyline& line = shape_.emplace_back();
        line.reserve(s.size());
        for (const Point& p : s) line.push_back({ox + (p.x - x0) / side, 1.0f - (oy + (p.y - y0) / side)});
    }
}

void PatternPreview::collectLines(const ScreenRect& rect, std::vector<ui::Polyline>& out) const {
    // The clamp leaves at least a tenth of the smaller side to draw in. A 200 by 100 rectangle
    // with margin 0.1 gives a centred square of side 80.
    const float side = std::min(rect.width, rect.height) * (1.0f - 2.0f * std::clamp(margin, 0.0f, 0.45f));
    const glm::vec2 origin = rect.center() - glm::vec2(side * 0.5f);
    for (const auto& line : shape_) {
        ui::Polyline& drawn = out.emplace_back();
        drawn.reserve(line.size());
        for (glm::vec2 p : line) drawn.push_back(origin + p * side);
    }
}

}  // namespace engine::gesture
