/*
 * Registers joint components with the physics world and describes their fields; enabling a joint
 * only enters it there, and the constraint is built later, when a transform sync reaches
 * buildJoints.
 */
#include "engine/physics/joint.h"

#include "engine/core/type_registry.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/detail/world_of.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"

namespace engine {

void Joint::describe(TypeBuilder<Joint>& t) {
    t.field("connectedBody", &Joint::connectedBody)
        .field("anchor", &Joint::anchor)
        .field("axis", &Joint::axis)
        .field("enableCollision", &Joint::enableCollision);
}

void HingeJoint::describe(TypeBuilder<HingeJoint>& t) {
    t.inherits<Joint>()
        .field("useLimits", &HingeJoint::useLimits)
        .field("lowerLimit", &HingeJoint::lowerLimit)
        .field("upperLimit", &HingeJoint::upperLimit);
}

void ConeTwistJoint::describe(TypeBuilder<ConeTwistJoint>& t) {
    t.inherits<Joint>()
        .field("swingSpan1", &ConeTwistJoint::swingSpan1)
        .field("swingSpan2", &ConeTwistJoint::swingSpan2)
        .field("twistSpan", &ConeTwistJoint::twistSpan);
}

void Joint::OnEnable() {
    if (PhysicsWorld* w = detail::worldFor(*this, reportedMissingWorld_))
        detail::PhysicsAccess::impl(*w).addJoint(*this);
}

void Joint::OnDisable() {
    // Still UINT32_MAX when no world was there to register with at enable, so there is nothing to
    // remove.
    if (slot_ == UINT32_MAX) return;
    // Asks for the service directly, not through worldFor, so a world already gone at teardown
    // passes without an error line.
    if (PhysicsWorld* w = engine().service<PhysicsWorld>()) detail::PhysicsAccess::impl(*w).removeJoint(*this);
}

bool Joint::isConnected() const {
    const PhysicsWorld* w = engine().service<PhysicsWorld>();
    // False without a world, and nothing is logged, so this can be polled.
    return w && detail::PhysicsAccess::impl(*w).jointConnected(*this);
}

}  // namespace engine
