// Transform sync: scene poses into Bullet before a step (code may have moved anything), and the
// poses of moving bodies back into the scene after it.
#include "engine/core/engine.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine::detail {

void PhysicsImpl::syncCollider(uint32_t slot) {
    ColliderRec& rec = colliders_[slot];
    Collider* c = rec.collider.get();
    if (!c || (!rec.own && rec.stamp == 0)) return;
    const ShapeKey key = keyFor(*c, rec.body);
    if (!(key == rec.key)) {
        detachCollider(slot);
        attachCollider(slot);
        return;
    }
    if (!rec.own) return;
    const Transform& t = c->object().transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    if (pos == rec.placedPos && rot == rec.placedRot) return;
    if (!finite(pos) || !finite(rot)) {
        if (!rec.badPoseReported)
            logError("'" + c->object().path() + "' has a non-finite position; its collider stays where it was");
        rec.badPoseReported = true;
        return;
    }
    rec.badPoseReported = false;
    rec.placedPos = pos;
    rec.placedRot = rot;
    const glm::quat nrot = glm::normalize(rot);
    rec.own->setWorldTransform(btTransform(toBt(nrot), toBt(pos + nrot * (key.shape.center * key.scale))));
    if (rec.own->getBroadphaseHandle()) world_->updateSingleAabb(rec.own.get());
}

void PhysicsImpl::syncBodyPose(uint32_t slot) {
    BodyRec& rec = bodies_[slot];
    RigidBody* b = rec.body.get();
    if (!b) return;
    const Transform& t = b->object().transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    if (pos == rec.lastPos && rot == rec.lastRot) return;  // untouched by code since the last step
    if (!finite(pos) || !finite(rot)) {
        if (!rec.badPoseReported)
            logError("'" + b->object().path() + "' has a non-finite position; its body stays where it was");
        rec.badPoseReported = true;
        return;
    }
    rec.badPoseReported = false;
    rec.lastPos = pos;
    rec.lastRot = rot;
    const btTransform bt(toBt(glm::normalize(rot)), toBt(pos));
    rec.rb->setWorldTransform(bt);
    if (!rec.props.kinematic) {
        rec.rb->setInterpolationWorldTransform(bt);  // a teleport by code
        rec.rb->activate(true);
    }
    if (rec.rb->getBroadphaseHandle()) world_->updateSingleAabb(rec.rb.get());
}

void PhysicsImpl::syncAll() {
    syncedFrame_ = engine_.time().frameCount;
    rebuildStaleCompounds();
    for (uint32_t s = 0; s < bodies_.size(); ++s) {
        if (!bodies_[s].live) continue;
        syncBodyProps(s);
        syncBodyPose(s);
    }
    for (uint32_t s = 0; s < colliders_.size(); ++s)
        if (colliders_[s].live) syncCollider(s);
    rebuildStaleCompounds();  // colliders whose shape changed just now
    buildJoints();
}

void PhysicsImpl::syncIfStale() {
    if (syncedFrame_ != engine_.time().frameCount) syncAll();
}

void PhysicsImpl::writeBackBodies() {
    for (auto& rec : bodies_) {
        if (!rec.live || rec.props.kinematic || !rec.rb->isActive()) continue;
        RigidBody* b = rec.body.get();
        if (!b) continue;
        const btTransform& bt = rec.rb->getWorldTransform();
        Transform& t = b->object().transform();
        t.setPosition(toGlm(bt.getOrigin()));
        t.setRotation(toGlm(bt.getRotation()));
        rec.lastPos = t.position();
        rec.lastRot = t.rotation();
    }
}

}  // namespace engine::detail
