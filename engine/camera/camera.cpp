/*
 * Keeps a per-engine list of enabled cameras and converts between screen pixels and world space.
 * Cameras enter the list in OnEnable and leave it in OnDisable, and Camera::main picks from it,
 * walking the scene only when the choice is ambiguous. The conversions and the matrices are worked
 * out on each call from the object's transform, the field of view and the screen size, so nothing
 * has to be refreshed after a move or a resize.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/screen/screen.h"

namespace engine {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane);
}

namespace {

// The cameras of an engine that are enabled and active, so finding the main one is no scene walk
// (the interface, health bars and signs ask for it every frame).
struct EnabledCameras {
    std::vector<Ref<Camera>> cameras;
};

constexpr const char* kMainTag = "MainCamera";

// The slow path of Camera::main. Disabled or inactive tagged cameras are passed over, so an
// untagged one can still win.
Camera* firstInSceneOrder(const Engine& engine) {
    for (SceneObject* o : engine.FindAllWithTag(kMainTag)) {
        for (Camera* c : o->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    }
    for (Camera* c : engine.FindAll<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace

void Camera::OnEnable() { engine().bookkeeping<EnabledCameras>().cameras.push_back(ref<Camera>()); }

// Also drops entries whose camera is gone, so stale refs do not pile up.
void Camera::OnDisable() {
    if (auto* list = engine().findBookkeeping<EnabledCameras>())
        std::erase_if(list->cameras, [this](const Ref<Camera>& r) { return r.get() == this || r.empty(); });
}

// The list is in order of enabling, not scene order, so it settles the choice only when there is a
// single candidate. With two cameras, one of them tagged, the tagged one is returned; with two
// untagged ones the scene is walked.
Camera* Camera::main(const Engine& engine) {
    const auto* list = engine.findBookkeeping<EnabledCameras>();
    if (!list) return nullptr;
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    int taggedCount = 0, anyCount = 0;
    for (const Ref<Camera>& r : list->cameras) {
        Camera* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (anyCount++ == 0) any = c;
        if (c->object().CompareTag(kMainTag) && taggedCount++ == 0) tagged = c;
    }
    if (taggedCount == 1) return tagged;
    if (taggedCount == 0 && anyCount <= 1) return any;
    return firstInSceneOrder(engine);  // several to choose from: the scene order decides
}

glm::vec3 Camera::position() const { return transform().position(); }

glm::vec3 Camera::forward() const { return transform().forward(); }

glm::vec2 Camera::screenSize() const {
    const ScreenDef screen = screenOf(engine());
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float Camera::aspect() const {
    const glm::vec2 s = screenSize();
    return s.x / s.y;
}

namespace {
// Half the height of the view at depth 1.
float halfHeightAtUnitDepth(float fovDegrees) { return std::tan(glm::radians(fovDegrees) * 0.5f); }
}  // namespace

// Pixels become -1..1 coordinates, then are scaled by the half extents of the view at that depth.
// On a 1280 x 720 screen with a 60 degree view, pixel (1280, 360) at depth 10 gives (1, 0), a half
// height of about 5.77 and a local point of about (10.26, 0, 10).
glm::vec3 Camera::ScreenToWorldPoint(float screenX, float screenY, float depth) const {
    const glm::vec2 size = screenSize();
    const float ndcX = 2.0f * screenX / size.x - 1.0f;
    const float ndcY = 2.0f * screenY / size.y - 1.0f;
    const float h = halfHeightAtUnitDepth(fieldOfView) * depth;
    const glm::vec3 local(ndcX * h * aspect(), ndcY * h, depth);
    return position() + transform().rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(transform().rotation()) * (world - position());
    const glm::vec2 size = screenSize();
    // A point level with the camera has no projection and would divide by zero, so it maps to the
    // screen centre.
    if (std::abs(local.z) < 1e-6f) return {size.x * 0.5f, size.y * 0.5f, local.z};
    // Behind the camera h is negative, which mirrors x and y through the centre; check z before
    // using them.
    const float h = halfHeightAtUnitDepth(fieldOfView) * local.z;
    const float ndcX = local.x / (h * aspect());
    const float ndcY = local.y / h;
    return {(ndcX + 1.0f) * 0.5f * size.x, (ndcY + 1.0f) * 0.5f * size.y, local.z};
}

CameraRay Camera::ScreenPointToRay(float screenX, float screenY) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint(screenX, screenY, nearClipPlane);
    // One unit deeper than the near point, which is enough to give the direction; the far plane
    // plays no part.
    const glm::vec3 farPoint = ScreenToWorldPoint(screenX, screenY, nearClipPlane + 1.0f);
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::mat4 Camera::viewMatrix() const {
    const glm::vec3 p = position();
    const glm::quat r = transform().rotation();
    return glm::lookAtLH(p, p + r * glm::vec3(0, 0, 1), r * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
