#pragma once
// A slider: a value between minValue and maxValue (whole numbers optionally), shown by stretching
// its fill rectangle from the start edge to the value's fraction of the way (and moving its handle
// there). Every write clamps (and rounds, with wholeNumbers); a write that changes the value raises
// onValueChanged with the new value. Dragging the pointer over an interactable slider sets it too.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/field_codec.h"
#include "engine/core/handle.h"
#include "engine/screen/screen.h"

namespace engine {
class TypeRegistry;
}

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Component {
public:
    static void describe(TypeBuilder<Slider>& t);

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    Event<float> onValueChanged;

    [[nodiscard]] float minValue() const { return min_; }
    [[nodiscard]] float maxValue() const { return max_; }
    [[nodiscard]] bool wholeNumbers() const { return whole_; }
    // The value, always within [minValue, maxValue].
    [[nodiscard]] float value() const { return clampValue(value_); }
    // 0 at minValue, 1 at maxValue (0 when the range is empty).
    [[nodiscard]] float normalizedValue() const;

    void setValue(float value);
    void setValueWithoutNotify(float value);
    void setNormalizedValue(float fraction) { setValue(min_ + fraction * (max_ - min_)); }
    // Changing the range re-clamps the value (and notifies when that changes it).
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool whole);

    // The value at a screen point over the slider's rectangle (drags).
    void setFromScreenPoint(glm::vec2 pixel);
    [[nodiscard]] bool IsInteractable() const;

    void Awake() override;
    void OnEnable() override;

private:
    [[nodiscard]] float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals() const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool whole_ = false;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::SliderDirection> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 4> names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};
