// Rigid bodies in Bullet: a btRigidBody over a compound of its solid colliders, its mass, drag,
// gravity and kinematic state from the component's fields.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine::detail {

void PhysicsImpl::wakeBody(uint32_t body) {
    if (body != kNoSlot && bodies_[body].live && bodies_[body].rb) bodies_[body].rb->activate(true);
}

void PhysicsImpl::addBody(RigidBody& b) {
    if (b.slot_ != kNoSlot) return;
    const uint32_t slot = takeSlot(bodies_, freeBodies_);
    BodyRec& rec = bodies_[slot];
    rec.body = b.ref<RigidBody>();
    rec.live = true;
    rec.compound = std::make_unique<btCompoundShape>();
    rec.props = propsOf(b);
    btRigidBody::btRigidBodyConstructionInfo info(rec.props.mass, nullptr, rec.compound.get());
    rec.rb = std::make_unique<btRigidBody>(info);
    rec.rb->setUserIndex(int(slot));
    rec.rb->setUserIndex2(int(BulletOwner::Body));
    const Transform& t = b.object().transform();
    rec.watch.forget();
    rec.lastPos = t.position();
    rec.lastRot = t.rotation();
    if (finite(rec.lastPos) && finite(rec.lastRot)) {
        btTransform bt(toBt(glm::normalize(rec.lastRot)), toBt(rec.lastPos));
        rec.rb->setWorldTransform(bt);
        rec.rb->setInterpolationWorldTransform(bt);
    } else {
        logError("body on '" + b.object().path() + "' has a non-finite pose; it starts at the origin");
        rec.badPoseReported = true;
    }
    rec.layer = b.object().layer();
    b.slot_ = slot;
    ++liveBodies_;
    bodiesOn_[&b.object()].push_back(slot);
    rebuildBody(slot);
    reattachSubtree(b.object());
}

void PhysicsImpl::removeBody(RigidBody& b) {
    const uint32_t slot = b.slot_;
    if (slot == kNoSlot) return;
    dropJointsOf(slot);
    BodyRec& rec = bodies_[slot];
    if (rec.rb->isInWorld()) world_->removeRigidBody(rec.rb.get());
    if (auto it = bodiesOn_.find(&b.object()); it != bodiesOn_.end()) {
        std::erase(it->second, slot);
        if (it->second.empty()) bodiesOn_.erase(it);
    }
    // Its colliders become static (or join a body further up) at once.
    std::vector<uint32_t> kids;
    for (const CompoundChild& k : rec.children)
        if (isCurrentChild(rec, k)) kids.push_back(k.slot);
    b.slot_ = kNoSlot;
    for (uint32_t c : kids) {
        colliders_[c].stamp = 0;
        colliders_[c].body = kNoSlot;
        colliders_[c].shape.reset();
    }
    rec.children.clear();
    // Triggers that rode on this body lose their owner too.
    std::vector<uint32_t> riders;
    for (uint32_t s = 0; s < colliders_.size(); ++s)
        if (colliders_[s].live && colliders_[s].body == slot) riders.push_back(s);
    for (uint32_t s : riders) {
        detachCollider(s);
        colliders_[s].body = kNoSlot;
    }
    bodies_[slot] = BodyRec{};
    freeBodies_.push_back(slot);
    --liveBodies_;
    for (uint32_t c : kids) forgetPairsOf(c);
    for (uint32_t s : riders) forgetPairsOf(s);
    // Re-place the colliders that were on it (skipping those whose own OnDisable is coming).
    for (uint32_t c : kids) {
        Collider* col = colliders_[c].collider.get();
        if (col && col->isActiveAndEnabled()) attachCollider(c);
    }
    for (uint32_t s : riders) {
        Collider* col = colliders_[s].collider.get();
        if (col && col->isActiveAndEnabled()) attachCollider(s);
    }
}

BodyProps PhysicsImpl::propsOf(const RigidBody& b) {
    BodyProps p{b.mass, b.isKinematic, b.useGravity, b.drag, b.angularDrag};
    if (!std::isfinite(p.mass) || p.mass <= 0.0f) {
        logError("body on '" + b.object().path() + "' has mass " + std::to_string(p.mass) + "; 1 is used");
        p.mass = 1.0f;
    }
    if (!std::isfinite(p.drag) || p.drag < 0.0f) p.drag = 0.0f;
    if (!std::isfinite(p.angularDrag) || p.angularDrag < 0.0f) p.angularDrag = 0.0f;
    return p;
}

void PhysicsImpl::applyProps(BodyRec& rec) {
    btRigidBody& rb = *rec.rb;
    const BodyProps& p = rec.props;
    int flags =
        rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (p.kinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        // It may fall asleep once it has stood still a while, as a dynamic body does, so a kinematic
        // body at rest costs its pairs nothing; moving it by code wakes it (syncBodyPose).
        rb.forceActivationState(ACTIVE_TAG);
    } else {
        btVector3 inertia(0, 0, 0);
        if (rec.compound->getNumChildShapes() > 0)
            rec.compound->calculateLocalInertia(p.mass, inertia);
        else
            inertia = btVector3(0.1f, 0.1f, 0.1f) * p.mass;  // a half-unit ball, for bodies with no solid shape
        rb.setCollisionFlags(flags);
        rb.setMassProps(p.mass, inertia);
        rb.updateInertiaTensor();
        rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    // Drag as a per-second rate: Bullet's damping is the fraction lost per second.
    rb.setDamping(1.0f - std::exp(-p.drag), 1.0f - std::exp(-p.angularDrag));
    if (p.gravity)
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

bool PhysicsImpl::isCurrentChild(const BodyRec& body, const CompoundChild& child) const {
    const ColliderRec& cr = colliders_[child.slot];
    return cr.live && cr.stamp == child.stamp && cr.body != kNoSlot && &bodies_[cr.body] == &body;
}

void PhysicsImpl::markCompoundStale(uint32_t slot) {
    BodyRec& rec = bodies_[slot];
    if (rec.compoundStale) return;
    rec.compoundStale = true;
    staleBodies_.push_back(slot);
}

void PhysicsImpl::rebuildStaleCompounds() {
    // A rebuild may mark nothing new, but take the list first all the same.
    const auto stale = std::move(staleBodies_);
    staleBodies_.clear();
    for (uint32_t s : stale)
        if (bodies_[s].live && bodies_[s].compoundStale) rebuildBody(s);
}

void PhysicsImpl::rebuildBody(uint32_t slot) {
    BodyRec& rec = bodies_[slot];
    if (rec.rb->isInWorld()) world_->removeRigidBody(rec.rb.get());
    while (rec.compound->getNumChildShapes() > 0)
        rec.compound->removeChildShapeByIndex(rec.compound->getNumChildShapes() - 1);
    rec.retiredShapes.clear();
    std::erase_if(rec.children, [&](const CompoundChild& k) { return !isCurrentChild(rec, k); });
    for (const CompoundChild& k : rec.children) {
        const ShapeKey& key = colliders_[k.slot].key;
        const glm::vec3 centre = key.offsetPos + key.offsetRot * (key.shape.center * key.scale);
        rec.compound->addChildShape(btTransform(toBt(key.offsetRot), toBt(centre)), colliders_[k.slot].shape.get());
    }
    rec.compoundStale = false;
    rec.compound->recalculateLocalAabb();
    applyProps(rec);
    world_->addRigidBody(rec.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rec.rb->setGravity(rec.props.gravity ? toBt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsImpl::syncBodyProps(uint32_t slot) {
    BodyRec& rec = bodies_[slot];
    RigidBody* b = rec.body.get();
    if (!b) return;
    const int layer = b->object().layer();
    BodyProps p = {b->mass, b->isKinematic, b->useGravity, b->drag, b->angularDrag};
    if (p == rec.props && layer == rec.layer) return;
    rec.props = propsOf(*b);
    if (layer != rec.layer) {
        rec.layer = layer;
        rebuildBody(slot);  // re-adding refreshes the broadphase pairs for the new layer
        return;
    }
    const bool wasKinematic = rec.rb->isKinematicObject();
    if (wasKinematic != p.kinematic) {
        // Kinematic and dynamic bodies sit in different lists of the Bullet world.
        const btVector3 v = rec.rb->getLinearVelocity(), w = rec.rb->getAngularVelocity();
        rebuildBody(slot);
        if (!p.kinematic) {
            rec.rb->setLinearVelocity(v);
            rec.rb->setAngularVelocity(w);
        }
        return;
    }
    applyProps(rec);
    rec.rb->setGravity(rec.props.gravity ? toBt(gravity_) : btVector3(0, 0, 0));
}

RigidBody* PhysicsImpl::bodyFor(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o; o = o->parent()) {
        const auto it = bodiesOn_.find(o);
        if (it == bodiesOn_.end()) continue;
        if (it->second.size() == 1) return bodies_[it->second.front()].body.get();
        // Several bodies on one object: the first in component order.
        for (RigidBody* b : o->GetComponents<RigidBody>())
            if (b->inWorld()) return b;
    }
    return nullptr;
}

btRigidBody* PhysicsImpl::liveBody(const RigidBody& b) {
    if (b.slot_ == kNoSlot) return nullptr;
    if (bodies_[b.slot_].compoundStale) rebuildBody(b.slot_);
    syncBodyProps(b.slot_);
    return bodies_[b.slot_].rb.get();
}

}  // namespace engine::detail
