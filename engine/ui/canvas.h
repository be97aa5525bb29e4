#pragma once
// The root of an interface: its rectangle is the whole screen, and its scale factor maps canvas
// units to pixels. A canvas inside another canvas is laid out like any other element.
//
// With ScaleWithScreenSize the factor blends the width ratio and the height ratio of the screen to
// the reference resolution on a log scale: matchWidthOrHeight 0 follows the width, 1 the height.
// Root canvases draw in sortingOrder (higher on top), then in the order they were enabled.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/screen/screen.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
public:
    static void describe(TypeBuilder<Canvas>& t);

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;  // ConstantPixelSize only
    int sortingOrder = 0;

    // Pixels per canvas unit on the current screen; never zero.
    [[nodiscard]] float scaleFactor() const;
    // The canvas's rectangle in pixels: the whole screen.
    [[nodiscard]] ScreenRect pixelRect() const;
    // The space of the canvas's own object when it is a root canvas.
    [[nodiscard]] RectSpace rootSpace() const;
    // True when no canvas is above this one.
    [[nodiscard]] bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::CanvasScaleMode> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 2> names{"ConstantPixelSize", "ScaleWithScreenSize"};
};
