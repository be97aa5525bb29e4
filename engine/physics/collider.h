#pragma once
// Colliders: the shapes of physics. A collider whose object (or an ancestor) carries an enabled
// RigidBody is part of that body; without one it is static. A trigger collider reports contacts
// (OnTriggerEnter) but pushes nothing and is not hit by ray casts. Disabling the component,
// deactivating or removing its object takes it out of the physics world at once.
//
// Fields are read at each physics step (and when the collider is enabled), so a change made in a
// frame takes effect at the next step.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/axis.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"

namespace engine {

namespace detail {
class PhysicsImpl;
}

class RigidBody;

enum class ColliderShapeKind { Box, Sphere, Capsule };

// A collider's shape in its object's local space (before the object's scale).
struct ColliderShape {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box: full extents
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule: end to end, caps included
    Axis axis = Axis::Y;   // capsule
};

class Collider : public Component {
public:
    static void describe(TypeBuilder<Collider>& t);

    bool isTrigger = false;
    glm::vec3 center{0.0f};  // local offset of the shape

    [[nodiscard]] virtual ColliderShape shape() const = 0;
    // The enabled RigidBody this collider moves with (on its object or the nearest ancestor).
    [[nodiscard]] RigidBody* attachedRigidbody() const;
    // The shape's world-space bounding box corners (min, max), from the current transform.
    [[nodiscard]] std::pair<glm::vec3, glm::vec3> worldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsImpl;
    uint32_t slot_ = UINT32_MAX;  // registration in the physics world, while enabled
    bool reportedMissingWorld_ = false;
};

}  // namespace engine
