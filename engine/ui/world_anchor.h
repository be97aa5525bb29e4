#pragma once
// Keeps an interface element over a point of the world, as an enemy's health bar floats over its
// head. In each late update the element's anchors move to where `target`'s position plus
// `worldOffset` (world units) appears on the main camera's screen, as fractions of the parent's
// rectangle, so its pivot (moved by anchoredPosition, in canvas units) sits on that point.
// Behind the camera, or without a main camera or target, the element is moved out of sight, not
// deactivated, so it comes back by itself.
//
// An empty `target` follows the object that holds the element's canvas: an enemy carries a canvas
// child with its bar, and the bar follows the enemy.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class TypeRegistry;
template <class C>
class TypeBuilder;
}  // namespace engine

namespace engine::ui {

class WorldAnchor final : public Component {
public:
    static void describe(TypeBuilder<WorldAnchor>& t);

    Ref<SceneObject> target;
    glm::vec3 worldOffset{0.0f};
    // Farther from the camera than this (world units) the element is out of sight too, so signs of
    // far-off things do not crowd the screen; 0 for no limit.
    float maxDistance = 0.0f;

    // The object followed now: `target`, or the holder of the element's canvas.
    [[nodiscard]] SceneObject* followed() const;
    // True when the last update placed the element on the followed point.
    [[nodiscard]] bool onScreen() const { return onScreen_; }
    // Places the element now (LateUpdate does it every frame).
    void place();

    void LateUpdate() override { place(); }

private:
    bool onScreen_ = false;
};

}  // namespace engine::ui
