// Transform sync: scene poses into Bullet before a step (code may have moved anything), and the
// poses of moving bodies back into the scene after it.
#include "engine/core/engine.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine::detail {

namespace {

bool sameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.axis == b.axis;
}

}  // namespace

void PhysicsImpl::syncCollider(uint32_t slot) {
    ColliderRec& rec = colliders_[slot];
    Collider* c = rec.collider.get();
    if (!c || (!rec.own && rec.stamp == 0)) return;
    // Nothing of its place or of its own values changed: nothing to derive.
    const Transform& t = c->object().transform();
    if (rec.watch.unchanged(t) && rec.key.trigger == c->isTrigger && rec.key.layer == c->object().layer() &&
        sameShape(rec.key.shape, c->shape()))
        return;
    placeCollider(slot);
    if (colliders_[slot].collider.get() == c) colliders_[slot].watch.take(t);
}

void PhysicsImpl::placeCollider(uint32_t slot) {
    ColliderRec& rec = colliders_[slot];
    Collider* c = rec.collider.get();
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
    wakeForAStep(slot);
}

void PhysicsImpl::syncBodyPose(uint32_t slot) {
    BodyRec& rec = bodies_[slot];
    RigidBody* b = rec.body.get();
    if (!b) return;
    const Transform& t = b->object().transform();
    if (rec.watch.unchanged(t)) return;  // untouched by code since the last sync or step
    if (rec.watch.taken() && !rec.watch.sameLineage(t) && rec.rb->isInWorld()) {
        // Under other ancestors its pairs may be decided otherwise (heldPartsOfOneTree); the
        // broadphase asks again for a body it is given anew.
        world_->removeRigidBody(rec.rb.get());
        world_->addRigidBody(rec.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    rec.watch.take(t);
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    if (pos == rec.lastPos && rot == rec.lastRot) return;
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
    if (!rec.props.kinematic) rec.rb->setInterpolationWorldTransform(bt);  // a teleport by code
    rec.rb->activate(true);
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
        rec.watch.take(t);
    }
}

// A static or trigger collider sleeps, so a body asleep beside it costs nothing; placed or moved,
// it is awake for the next step, which finds what it now touches.
void PhysicsImpl::wakeForAStep(uint32_t slot) {
    ColliderRec& rec = colliders_[slot];
    if (!rec.own) return;
    rec.own->setActivationState(ACTIVE_TAG);
    if (rec.awakeForAStep) return;
    rec.awakeForAStep = true;
    awakeStatics_.push_back(slot);
}

void PhysicsImpl::sleepStatics() {
    for (uint32_t s : awakeStatics_) {
        ColliderRec& rec = colliders_[s];
        rec.awakeForAStep = false;
        if (rec.own) rec.own->setActivationState(ISLAND_SLEEPING);
    }
    awakeStatics_.clear();
}

}  // namespace engine::detail
