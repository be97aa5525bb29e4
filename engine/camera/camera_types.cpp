/*
 * Adds Camera to the type registry with its field of view and both clip distances as named fields.
 */
#include "engine/camera/camera_types.h"

#include "engine/camera/camera.h"
#include "engine/core/type_registry.h"

namespace engine {

void registerCameraTypes(TypeRegistry& registry) {
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane);
}

}  // namespace engine
