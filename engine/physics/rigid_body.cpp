/*
 * Connects the RigidBody component to its Bullet body. Enabling adds the component to the physics
 * world and disabling removes it; in between, the force, velocity and sleep methods look the
 * Bullet body up afresh through bodyOf on each call instead of keeping a pointer. Setters first
 * turn away non-finite vectors, then do nothing for a missing or kinematic body, and wake the body
 * before changing it.
 */
#include "engine/physics/rigid_body.h"

#include <cmath>

#include "engine/core/type_registry.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/detail/world_of.h"

namespace engine {

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
    t.field("mass", &RigidBody::mass)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("useGravity", &RigidBody::useGravity)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .op("WakeUp", &RigidBody::WakeUp);
}

namespace {
bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }

// Null when the component holds no slot or the engine has no physics world, so each caller has to
// test the result. The body comes from liveBody rather than from a pointer stored in the
// component.
btRigidBody* bodyOf(const RigidBody& b) {
    if (!b.inWorld()) return nullptr;
    PhysicsWorld* w = b.engine().service<PhysicsWorld>();
    return w ? detail::PhysicsAccess::impl(*w).liveBody(b) : nullptr;
}

// True means the caller must drop the value. A NaN or infinity let into Bullet would spread from
// the velocity to the position. The setters call this before bodyOf, so the error is logged even
// for a body outside the world.
bool refuse(const RigidBody& b, const glm::vec3& v, const char* what) {
    if (finite(v)) return false;
    b.engine().log().error(std::string("Physics: non-finite ") + what + " on '" + b.object().path() + "' is ignored");
    return true;
}
}  // namespace

void RigidBody::OnEnable() {
    if (PhysicsWorld* w = detail::worldFor(*this, reportedMissingWorld_))
        detail::PhysicsAccess::impl(*w).addBody(*this);
}

void RigidBody::OnDisable() {
    // A body that never got into a world still has the UINT32_MAX slot and has nothing to remove.
    if (slot_ == UINT32_MAX) return;
    if (PhysicsWorld* w = engine().service<PhysicsWorld>()) detail::PhysicsAccess::impl(*w).removeBody(*this);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (refuse(*this, force, "force")) return;
    btRigidBody* rb = bodyOf(*this);
    if (!rb || rb->isKinematicObject()) return;
    // Bullet stores the inverse mass, so this turns it back: an inverse of 0.5 gives m = 2.
    const float m = 1.0f / float(rb->getInvMass());
    // Bullet does not integrate a sleeping body, so without waking it the push would have no
    // visible effect.
    rb->activate(true);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels that out:
            // acceleration 3 on mass 2 is applied as force 6 and yields 3 again.
            rb->applyCentralForce(toBt(force * m));
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            // Added to the current velocity directly, with no mass involved; setVelocity replaces
            // it instead.
            rb->setLinearVelocity(rb->getLinearVelocity() + toBt(force));
            break;
    }
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (refuse(*this, torque, "torque")) return;
    btRigidBody* rb = bodyOf(*this);
    if (!rb || rb->isKinematicObject()) return;
    rb->activate(true);
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(toBt(torque));
            break;
        case ForceMode::Acceleration:
            // The rotational counterpart of force = mass * acceleration: inverting the inverse
            // world inertia tensor gives the inertia, which turns the wanted angular acceleration
            // into a torque for the body's present orientation.
            rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * toBt(torque));
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(toBt(torque));
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + toBt(torque));
            break;
    }
}

glm::vec3 RigidBody::velocity() const {
    const btRigidBody* rb = bodyOf(*this);
    return rb ? toGlm(rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setVelocity(const glm::vec3& v) {
    if (refuse(*this, v, "velocity")) return;
    // Outside the world the value is not kept for later: the call has no effect, and velocity()
    // goes on returning zero.
    if (btRigidBody* rb = bodyOf(*this); rb && !rb->isKinematicObject()) {
        rb->activate(true);
        rb->setLinearVelocity(toBt(v));
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    const btRigidBody* rb = bodyOf(*this);
    return rb ? toGlm(rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (refuse(*this, w, "angular velocity")) return;
    if (btRigidBody* rb = bodyOf(*this); rb && !rb->isKinematicObject()) {
        rb->activate(true);
        rb->setAngularVelocity(toBt(w));
    }
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* rb = bodyOf(*this);
    // A body outside the world and a kinematic one both report false, so false does not prove that
    // the body is moving.
    return rb && !rb->isKinematicObject() && !rb->isActive();
}

void RigidBody::WakeUp() {
    if (btRigidBody* rb = bodyOf(*this)) rb->activate(true);
}

}  // namespace engine
