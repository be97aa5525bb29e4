#pragma once
// The rectangle of an interface element, placed inside its parent's rectangle by anchors.
//
// Units are canvas units (pixels divided by the canvas scale factor). Anchors are fractions of the
// parent's rectangle (0,0 lower-left, 1,1 upper-right); the element's size is the anchors' span plus
// sizeDelta; its pivot (a fraction of its own size) sits at the pivot-weighted point between the
// anchors, moved by anchoredPosition and by the transform's localPosition (x, y). The transform's
// localScale (x, y) scales the element and its children about the pivot. Rotation is not applied:
// interface rectangles stay axis-aligned.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/screen/screen.h"

namespace engine::ui {

// Where an element's local space sits on the screen: screen point = offset + scale * local point.
// The element's rectangle in local units is [rectMin, rectMin + rectSize].
struct RectSpace {
    glm::vec2 rectMin{0.0f};
    glm::vec2 rectSize{0.0f};
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    [[nodiscard]] glm::vec2 toScreen(glm::vec2 local) const { return offset + scale * local; }
    // The rectangle in screen pixels (a negative scale flips it back to a positive size).
    [[nodiscard]] ScreenRect screenRect() const {
        const glm::vec2 a = toScreen(rectMin);
        const glm::vec2 b = toScreen(rectMin + rectSize);
        const float x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
        const float y0 = a.y < b.y ? a.y : b.y, y1 = a.y < b.y ? b.y : a.y;
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

class RectTransform final : public Component {
public:
    static void describe(TypeBuilder<RectTransform>& t);

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};

    // This element's space given its parent's.
    [[nodiscard]] RectSpace place(const RectSpace& parent) const;
    // The element's space, computed from its root canvas down (or from a screen-sized root with
    // scale 1 when no canvas is above it).
    [[nodiscard]] RectSpace space() const;
    [[nodiscard]] ScreenRect screenRect() const { return space().screenRect(); }
    // The element's size in canvas units, ignoring scale.
    [[nodiscard]] glm::vec2 size() const { return space().rectSize; }

    // The scale of the rectangle (its transform's localScale); tween targets use these.
    [[nodiscard]] glm::vec3 scale() const;
    void setScale(const glm::vec3& scale);
    [[nodiscard]] float verticalScale() const { return scale().y; }
    void setVerticalScale(float y);
    [[nodiscard]] float horizontalScale() const { return scale().x; }
    void setHorizontalScale(float x);

    // Anchors both corners at the parent's corners with no offset: the element fills its parent.
    void stretchToParent();
};

// The space of any object under a canvas: objects without a RectTransform pass their parent's
// space through unchanged.
[[nodiscard]] RectSpace spaceOf(const SceneObject& object);

}  // namespace engine::ui
