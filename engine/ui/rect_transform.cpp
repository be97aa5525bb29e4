/*
 * Places interface rectangles by passing a RectSpace from parent to child. spaceOf() climbs from
 * an object to its topmost canvas, takes that canvas's root space and applies place() at each
 * RectTransform on the way back down. Every query repeats this walk, so changed anchors or
 * transforms show at once.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

RectSpace RectTransform::place(const RectSpace& parent) const {
    const glm::vec2 aMin = parent.rectMin + anchorMin * parent.rectSize;
    const glm::vec2 aMax = parent.rectMin + anchorMax * parent.rectSize;
    // Equal anchors span nothing, so the size is sizeDelta alone; anchors 0 and 1 in a 1000-unit
    // parent with a sizeDelta of -40 give 960.
    const glm::vec2 size = aMax - aMin + sizeDelta;
    const Transform& t = transform();
    const glm::vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition + glm::vec2(t.localPosition);
    RectSpace s;
    s.rectSize = size;
    // The pivot is the local origin, which is why scaling leaves it in place. A size of 100 with
    // pivot 0.5 spans -50 to 50.
    s.rectMin = -pivot * size;
    // The pivot's position goes through the parent's scale only; this element's own scale affects
    // its rectangle and its children.
    s.offset = parent.toScreen(pivotAt);
    s.scale = parent.scale * glm::vec2(t.localScale);
    return s;
}

RectSpace RectTransform::space() const { return spaceOf(object()); }

glm::vec3 RectTransform::scale() const { return transform().localScale; }
void RectTransform::setScale(const glm::vec3& scale) { transform().localScale = scale; }
void RectTransform::setVerticalScale(float y) { transform().localScale.y = y; }
void RectTransform::setHorizontalScale(float x) { transform().localScale.x = x; }

// Pivot, localPosition and localScale keep their values, and place() still applies them.
void RectTransform::stretchToParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

RectSpace spaceOf(const SceneObject& object) {
    // The chain from the object up to its topmost canvas (or its root), then placed downwards.
    std::vector<const SceneObject*> chain;
    const Canvas* rootCanvas = nullptr;
    size_t rootAt = 0;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        if (const auto* c = o->GetComponent<Canvas>()) {
            // Overwritten at each canvas found, so the topmost one remains.
            rootCanvas = c;
            rootAt = chain.size() - 1;
        }
    }
    RectSpace s;
    size_t next = chain.size();
    if (rootCanvas) {
        s = rootCanvas->rootSpace();
        // Leaves out the canvas's own object, whose space rootSpace() already is, and everything
        // above it.
        next = rootAt;
    } else {
        const ScreenDef screen = screenOf(object.engine());
        s.rectSize = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
    }
    // The chain is stored child first, so counting down visits parents before children. When the
    // object is itself the root canvas, next is 0 and the body does not run.
    while (next-- > 0) {
        if (const auto* rt = chain[next]->GetComponent<RectTransform>()) s = rt->place(s);
    }
    return s;
}

}  // namespace engine::ui
