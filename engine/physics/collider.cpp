/*
 * Exposes the collider types' fields, ties each collider's registration in the physics world to
 * its enabled state, and computes world bounds from shape(). The physics service is looked up on
 * each call, so a collider also works, unregistered, when there is no world.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/detail/world_of.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

// inherits brings in isTrigger and center, so each shape adds only its own fields.
void BoxCollider::describe(TypeBuilder<BoxCollider>& t) { t.inherits<Collider>().field("size", &BoxCollider::size); }

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.inherits<Collider>().field("radius", &SphereCollider::radius);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.inherits<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("axis", &CapsuleCollider::axis);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = detail::worldFor(*this, reportedMissingWorld_))
        detail::PhysicsAccess::impl(*w).addCollider(*this);
}

void Collider::OnDisable() {
    // A collider enabled without a physics world never got a slot, so there is nothing to remove.
    if (slot_ == UINT32_MAX) return;
    if (PhysicsWorld* w = engine().service<PhysicsWorld>()) detail::PhysicsAccess::impl(*w).removeCollider(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    // Only a body registered with a world counts, and the world knows which objects hold one.
    const PhysicsWorld* w = engine().service<PhysicsWorld>();
    // bodyFor searches from the collider's own object up through its parents, so the nearest body
    // wins.
    return w ? detail::PhysicsAccess::impl(*w).bodyFor(*this) : nullptr;
}

std::pair<glm::vec3, glm::vec3> Collider::worldBounds() const {
    const ColliderShape s = shape();
    glm::vec3 half{0.0f};
    switch (s.kind) {
        case ColliderShapeKind::Box:
            half = glm::abs(s.size) * 0.5f;
            break;
        case ColliderShapeKind::Sphere:
            half = glm::vec3(std::abs(s.radius));
            break;
        case ColliderShapeKind::Capsule: {
            half = glm::vec3(std::abs(s.radius));
            const int ax = s.axis == Axis::X ? 0 : s.axis == Axis::Y ? 1 : 2;
            // Radius 0.5 and height 2 give 1.0 along the axis; a height below twice the radius
            // leaves a plain cube of the radius.
            half[ax] = std::max(std::abs(s.radius), std::abs(s.height) * 0.5f);
            break;
        }
    }
    const glm::mat4 m = transform().localToWorld();
    // Starts inside out, so the first corner sets both ends.
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            s.center + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        // All eight corners are needed because rotation can make any of them the extreme. A unit
        // cube turned 45 degrees about y reaches about 0.707 along x instead of 0.5; a sphere's
        // box grows the same way, so its bounds can be loose.
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {lo, hi};
}

}  // namespace engine
