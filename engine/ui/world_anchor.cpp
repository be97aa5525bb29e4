/*
 * Turns a world position into interface anchors. A placement picks the object to follow, projects
 * its position plus the offset through the camera, and divides the result by the parent's screen
 * rectangle. onScreen_ is cleared before this work and set again only once the anchors are on the
 * point.
 */
#include "engine/ui/world_anchor.h"

#include "engine/camera/camera.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/screen/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void WorldAnchor::describe(TypeBuilder<WorldAnchor>& t) {
    t.field("target", &WorldAnchor::target)
        .field("worldOffset", &WorldAnchor::worldOffset)
        .field("maxDistance", &WorldAnchor::maxDistance);
}

// Without a target, the walk goes all the way to the root and keeps overwriting canvasHolder, so
// the outermost canvas wins over nested ones. A canvas on a root object has no parent, which gives
// null and hides the element.
SceneObject* WorldAnchor::followed() const {
    if (SceneObject* t = target.get()) return t;
    SceneObject* canvasHolder = nullptr;
    for (SceneObject* o = &object(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) canvasHolder = o;
    return canvasHolder ? canvasHolder->parent() : nullptr;
}

void WorldAnchor::place() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    onScreen_ = false;
    auto* ui = engine().service<UiSystem>();
    const Camera* camera = ui ? ui->mainCamera() : Camera::main(engine());
    const SceneObject* followedObject = followed();
    glm::vec3 screen{0.0f, 0.0f, -1.0f};
    bool tooFar = false;
    if (camera && followedObject) {
        const glm::vec3 point = followedObject->transform().position() + worldOffset;
        screen = camera->WorldToScreenPoint(point);
        tooFar = maxDistance > 0.0f && glm::length(point - camera->position()) > maxDistance;
    }
    ScreenRect parent;
    if (const SceneObject* p = object().parent()) {
        parent = spaceOf(*p).screenRect();
    } else {
        const ScreenDef s = screenOf(engine());
        parent = {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
    }
    // The size tests also guard the divisions below against a parent with no area.
    if (!camera || !followedObject || tooFar || screen.z < camera->nearClipPlane || parent.width <= 0.0f ||
        parent.height <= 0.0f) {
        rt->anchorMin = rt->anchorMax = glm::vec2(-10.0f);  // well beyond the lower-left corner
        return;
    }
    // With a parent at x 100 and 400 wide, screen x 300 gives (300 - 100) / 400 = 0.5, the
    // parent's middle.
    rt->anchorMin = rt->anchorMax =
        glm::vec2((screen.x - parent.x) / parent.width, (screen.y - parent.y) / parent.height);
    onScreen_ = true;
}

}  // namespace engine::ui
