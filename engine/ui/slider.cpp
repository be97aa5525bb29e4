/*
 * Keeps a slider's number in range and mirrors it in the anchors of the fill and handle
 * rectangles. Value writes and drags end in set(), which clamps, moves the visuals and then raises
 * the event if asked. The range and rounding setters run the same path silently and compare the
 * value before and after themselves. Reads clamp again, so value() holds to the range even before
 * a stored number has been through set().
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Slider::describe(TypeBuilder<Slider>& t) {
    // The private members are registered directly rather than through the setters; Awake brings
    // the stored value into range.
    t.field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("interactable", &Slider::interactable)
        .field("minValue", &Slider::min_)
        .field("maxValue", &Slider::max_)
        .field("wholeNumbers", &Slider::whole_)
        .field("value", &Slider::value_);
}

float Slider::clampValue(float v) const {
    // The bounds may be given in either order; std::clamp needs the lower one first.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    // NaN would pass through std::clamp unchanged, so it becomes the lower bound.
    if (std::isnan(v)) v = lo;
    // Rounding comes before clamping so that the range has the last word.
    if (whole_) v = std::round(v);
    return std::clamp(v, lo, hi);
}

float Slider::normalizedValue() const {
    const float range = max_ - min_;
    // An empty range would divide by zero. A reversed range works, as both signs flip: min 10, max
    // 0 and value 7 give -3 / -10 = 0.3.
    if (std::abs(range) < 1e-12f) return 0.0f;
    return (value() - min_) / range;
}

void Slider::set(float v, bool notify) {
    const float before = value();
    value_ = clampValue(v);
    // The rectangles move before the event, so listeners see them at the new value.
    updateVisuals();
    if (notify && value_ != before) onValueChanged.raise(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::setMinValue(float v) {
    // Must be read before the bound changes. With value 2 and the minimum raised from 0 to 5,
    // set() itself would already see 5 as the old value and find no change, so it is called
    // silently and the comparison is made here.
    const float before = value();
    min_ = v;
    set(value_, false);
    if (value_ != before) onValueChanged.raise(value_);
}

void Slider::setMaxValue(float v) {
    const float before = value();
    max_ = v;
    set(value_, false);
    if (value_ != before) onValueChanged.raise(value_);
}

void Slider::setWholeNumbers(bool whole) {
    const float before = value();
    whole_ = whole;
    set(value_, false);
    if (value_ != before) onValueChanged.raise(value_);
}

bool Slider::IsInteractable() const {
    return interactable && isActiveAndEnabled() && groupStateOf(object()).interactable;
}

void Slider::setFromScreenPoint(glm::vec2 pixel) {
    // The track is the fill rectangle's parent (the fill area), else the slider's own rectangle.
    ScreenRect track;
    // The fill's own rectangle can't serve as the track, since updateVisuals() moves its anchors
    // with the value.
    if (auto* fill = fillRect.get(); fill && fill->object().parent())
        track = spaceOf(*fill->object().parent()).screenRect();
    else
        track = spaceOf(object()).screenRect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const float length = vertical ? track.height : track.width;
    if (length <= 0.0f) return;
    float t = vertical ? (pixel.y - track.y) / length : (pixel.x - track.x) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    // These directions start at the far edge. On a track at x 100, 200 wide, a point at 150 gives
    // 0.25, or 0.75 from right to left.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    setNormalizedValue(t);
}

void Slider::updateVisuals() const {
    const float n = std::clamp(normalizedValue(), 0.0f, 1.0f);
    const int axis = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom ? 1 : 0;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (auto* fill = fillRect.get()) {
        // Only the slider's axis is written; the other keeps its anchors. At 0.25 the fill spans 0
        // to 0.25, or 0.75 to 1 when reversed, with the handle on the moving edge.
        fill->anchorMin[axis] = reversed ? 1.0f - n : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : n;
    }
    if (auto* handle = handleRect.get()) {
        const float at = reversed ? 1.0f - n : n;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::Awake() {
    value_ = clampValue(value_);
    updateVisuals();
}

void Slider::OnEnable() { updateVisuals(); }

}  // namespace engine::ui
