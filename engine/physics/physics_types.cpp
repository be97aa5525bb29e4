/*
 * Fills a TypeRegistry with the physics components by pairing type, field and operation names with
 * C++ members. registerPhysicsTypes makes one chained call per type: add names the type, inherits
 * links it to a base, field ties a name to a member pointer, and op does the same for a method.
 */
#include "engine/physics/physics_types.h"

#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void registerPhysicsTypes(TypeRegistry& r) {
    r.add<Collider>("Collider").field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
    // isTrigger and center are not listed again because they belong to the Collider entry that
    // inherits refers to. The base is registered ahead of its derived types, as Joint is below.
    r.add<BoxCollider>("BoxCollider").inherits<Collider>().field("size", &BoxCollider::size);
    r.add<SphereCollider>("SphereCollider").inherits<Collider>().field("radius", &SphereCollider::radius);
    r.add<CapsuleCollider>("CapsuleCollider")
        .inherits<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("axis", &CapsuleCollider::axis);
    // RigidBody::describe lists the same names and members separately, so a field added or renamed
    // in one list must be changed in the other to keep them alike.
    r.add<RigidBody>("RigidBody")
        .field("mass", &RigidBody::mass)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("useGravity", &RigidBody::useGravity)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag)
        .op("WakeUp", &RigidBody::WakeUp);
    r.add<Joint>("Joint")
        .field("connectedBody", &Joint::connectedBody)
        .field("anchor", &Joint::anchor)
        .field("axis", &Joint::axis)
        .field("enableCollision", &Joint::enableCollision);
    r.add<HingeJoint>("HingeJoint")
        .inherits<Joint>()
        .field("useLimits", &HingeJoint::useLimits)
        .field("lowerLimit", &HingeJoint::lowerLimit)
        .field("upperLimit", &HingeJoint::upperLimit);
    r.add<ConeTwistJoint>("ConeTwistJoint")
        .inherits<Joint>()
        .field("swingSpan1", &ConeTwistJoint::swingSpan1)
        .field("swingSpan2", &ConeTwistJoint::swingSpan2)
        .field("twistSpan", &ConeTwistJoint::twistSpan);
}

}  // namespace engine
