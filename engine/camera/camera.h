#pragma once
// A camera on a scene object. It looks along its object's forward (+z) with up +y (a left-handed
// view, as the transforms use), with a vertical field of view in degrees. Screen points are in
// pixels of the Screen, origin bottom-left, y up; depth is the distance in front of the camera
// along its forward.

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Engine;

// A ray in world space; `direction` has unit length.
struct CameraRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    [[nodiscard]] glm::vec3 pointAt(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    static void describe(TypeBuilder<Camera>& t);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    // The first active, enabled camera on an object tagged "MainCamera", else the first active,
    // enabled camera in scene order; nullptr when there is none.
    [[nodiscard]] static Camera* main(const Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] glm::vec3 position() const;
    [[nodiscard]] glm::vec3 forward() const;
    // Width over height of the screen.
    [[nodiscard]] float aspect() const;
    [[nodiscard]] glm::vec2 screenSize() const;

    [[nodiscard]] glm::vec3 ScreenToWorldPoint(float screenX, float screenY, float depth) const;
    [[nodiscard]] glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPointAndDepth) const {
        return ScreenToWorldPoint(screenPointAndDepth.x, screenPointAndDepth.y, screenPointAndDepth.z);
    }
    // (x, y) in pixels and z the depth in front of the camera (negative behind it).
    [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // From the near plane through the screen point.
    [[nodiscard]] CameraRay ScreenPointToRay(float screenX, float screenY) const;

    // For the renderer: world to view (ignores the object's scale) and view to clip space
    // (OpenGL depth range -1..1).
    [[nodiscard]] glm::mat4 viewMatrix() const;
    [[nodiscard]] glm::mat4 projectionMatrix() const;
};

}  // namespace engine
