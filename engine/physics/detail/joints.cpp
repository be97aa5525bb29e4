// Joints: a Bullet constraint per enabled joint whose bodies are in the world; built at the sync
// before a step, dropped when a connected body goes.
#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"

namespace engine::detail {

// Registration only stores the joint. Its constraint is made later by buildJoints, so it does not
// matter whether the joint or its bodies register first.
void PhysicsImpl::addJoint(Joint& j) {
    if (j.slot_ != kNoSlot) return;
    const uint32_t slot = takeSlot(joints_, freeJoints_);
    joints_[slot].joint = j.ref<Joint>();
    joints_[slot].live = true;
    j.slot_ = slot;
}

void PhysicsImpl::removeJoint(Joint& j) {
    const uint32_t slot = j.slot_;
    if (slot == kNoSlot) return;
    JointRec& rec = joints_[slot];
    if (rec.constraint) {
        // Bullet keeps a plain pointer to the constraint, so it must leave the world before the
        // record that owns it is reset. Both bodies are woken because a sleeping one would go on
        // hanging in place.
        world_->removeConstraint(rec.constraint.get());
        wakeBody(rec.bodyA);
        wakeBody(rec.bodyB);
    }
    joints_[slot] = JointRec{};
    freeJoints_.push_back(slot);
    j.slot_ = kNoSlot;
}

bool PhysicsImpl::jointConnected(const Joint& j) const {
    return j.slot_ != kNoSlot && joints_[j.slot_].constraint != nullptr;
}

void PhysicsImpl::dropJointsOf(uint32_t bodySlot) {
    for (auto& j : joints_) {
        if (!j.live || !j.constraint) continue;
        // A joint fixed to the world has kNoSlot as bodyB, which matches no body slot, so it is
        // dropped only along with its own body. In that case it is not marked broken and can be
        // built again.
        if (j.bodyA != bodySlot && j.bodyB != bodySlot) continue;
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
        // Losing the connected body breaks the joint; it does not fall back to the world.
        if (j.bodyB == bodySlot) j.broken = true;
        wakeBody(j.bodyA);
        wakeBody(j.bodyB);
    }
}

void PhysicsImpl::buildJoints() {
    for (auto& rec : joints_) {
        if (!rec.live || rec.constraint) continue;
        Joint* j = rec.joint.get();
        if (!j || !j->isActiveAndEnabled()) continue;
        const RigidBody* own = j->GetComponent<RigidBody>();
        if (!own || own->slot_ == kNoSlot) continue;
        const RigidBody* other = j->connectedBody.get();
        if (other && other->slot_ == kNoSlot) continue;
        // A broken joint waits here until connectedBody is set again; the flag is cleared once
        // there is a registered body to connect to.
        if (rec.broken && !other) continue;
        rec.broken = false;
        if (other == own) continue;
        if (!finite(j->anchor) || !finite(j->axis) || glm::length(j->axis) < 1e-6f) {
            continue;
        }
        btRigidBody& a = *bodies_[own->slot_].rb;
        const glm::vec3 axis = glm::normalize(j->axis);
        const btTransform aWorld = a.getWorldTransform();
        // Bullet's body frame has no scale, so the anchor is scaled by hand: an anchor of (0, 1,
        // 0) on an object scaled by 2 gives a pivot at height 2.
        const btVector3 pivotA = toBt(j->anchor * glm::abs(own->object().transform().lossyScale()));
        // A frame at the anchor whose x axis is the joint axis.
        const glm::quat toAxis = glm::rotation(glm::vec3(1, 0, 0), axis);
        const btTransform frameA(toBt(toAxis), pivotA);
        const btTransform frameWorld = aWorld * frameA;
        btRigidBody* b = other ? bodies_[other->slot_].rb.get() : nullptr;
        // Expresses the same world frame relative to the other body, so both frames coincide when
        // the joint is built and the present pose becomes its rest pose.
        const btTransform frameB = b ? b->getWorldTransform().inverse() * frameWorld : frameWorld;

        std::unique_ptr<btTypedConstraint> c;
        if (const auto* h = dynamic_cast<const HingeJoint*>(j)) {
            const btVector3 axisA = toBt(axis);
            const btVector3 axisB = frameB.getBasis() * btVector3(1, 0, 0);
            auto hinge = b ? std::make_unique<btHingeConstraint>(a, *b, pivotA, frameB.getOrigin(), axisA, axisB)
                           : std::make_unique<btHingeConstraint>(a, pivotA, axisA);
            if (h->useLimits) hinge->setLimit(glm::radians(h->lowerLimit), glm::radians(h->upperLimit));
            c = std::move(hinge);
        } else if (const auto* ct = dynamic_cast<const ConeTwistJoint*>(j)) {
            auto cone = b ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB)
                          : std::make_unique<btConeTwistConstraint>(a, frameA);
            cone->setLimit(glm::radians(ct->swingSpan1), glm::radians(ct->swingSpan2), glm::radians(ct->twistSpan));
            c = std::move(cone);
        } else {
            continue;
        }
        // Bullet's second argument turns collisions between the linked bodies off, hence the
        // negation.
        world_->addConstraint(c.get(), !j->enableCollision);
        rec.bodyA = own->slot_;
        rec.bodyB = other ? other->slot_ : kNoSlot;
        // Stored last: a null constraint marks a joint as not built, so one skipped by any check
        // above is tried again at the next sync.
        rec.constraint = std::move(c);
    }
}

}  // namespace engine::detail
