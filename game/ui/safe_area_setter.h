#pragma once
// Keeps an interface rectangle inside the screen's safe area (the part not covered by notches and
// rounded corners): its anchors follow the safe area, measured against the canvas's pixel
// rectangle. Applied when first activated and in every frame in which the safe area changed; an
// unchanged safe area costs one comparison a frame.

#include "engine/core/engine.h"
#include "engine/core/field_codec.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

// A rectangle in pixels: lower-left corner and size.
struct SafeAreaRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static void describe(engine::FieldList<SafeAreaRect>& f) {
        f.field("x", &SafeAreaRect::x)
            .field("y", &SafeAreaRect::y)
            .field("width", &SafeAreaRect::width)
            .field("height", &SafeAreaRect::height);
    }
    friend bool operator==(const SafeAreaRect&, const SafeAreaRect&) = default;
};

class SafeAreaSetter : public engine::Component {
public:
    static void describe(engine::TypeBuilder<SafeAreaSetter>& t);

    void ApplySafeArea();

    void Start() override;
    void Update() override;

private:
    [[nodiscard]] SafeAreaRect screenSafeArea() const;

    // The canvas whose pixel rectangle is the reference; the canvas above when not set.
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::RectTransform> panelSafeArea;  // this object's own rectangle
    SafeAreaRect currentSaveArea;                          // the safe area last applied
};
