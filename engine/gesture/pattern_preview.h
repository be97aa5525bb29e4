#pragma once
// An interface element that draws one gesture pattern: the strokes of its first template, fitted
// into the element's rectangle (aspect kept, a margin of `margin` of the smaller side on every
// edge), in `color`, `lineWidth` thick. Shown and hidden by activating its object.
//
// The designer names the pattern by `patternId`; it is looked up in the engine's GestureLibrary
// when the object first becomes active. An id not in the set logs one "Gesture: ..." error and the
// preview shows nothing (its id() is then ""). Not a target of the interface ray cast.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gesture/gesture_pattern.h"
#include "engine/ui/line_graphic.h"

namespace engine::gesture {

class PatternPreview final : public ui::LineGraphic {
public:
    static void describe(TypeBuilder<PatternPreview>& t);

    PatternPreview();

    // The id of the pattern to show; kept equal to the shown pattern's id by SetPattern.
    std::string patternId;
    float margin = 0.1f;

    // The pattern shown; null when none.
    [[nodiscard]] const PatternHandle& pattern() const { return pattern_; }
    // The shown pattern's id; "" when none.
    [[nodiscard]] const std::string& id() const;

    // Shows `pattern` (null shows nothing) and redraws.
    void SetPattern(PatternHandle pattern);
    // Shows the pattern of this id from the GestureLibrary; an unknown id logs an error and
    // leaves the preview as it was.
    void SetPattern(std::string_view id);
    // Rebuilds the drawing from the current pattern.
    void Redraw();

    // The drawing in a unit square (0..1 on both axes, y up), one polyline per template stroke.
    [[nodiscard]] const std::vector<ui::Polyline>& shape() const { return shape_; }

    void Awake() override;
    void collectLines(const ScreenRect& rect, std::vector<ui::Polyline>& out) const override;

private:
    PatternHandle pattern_;
    std::vector<ui::Polyline> shape_;
    std::optional<std::string> reportedId_;  // the last unknown id logged, so it is logged once
};

}  // namespace engine::gesture
