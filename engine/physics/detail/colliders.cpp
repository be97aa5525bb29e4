// Colliders in Bullet: their shapes, where each one goes (a child of its body's compound, or an
// object of its own), and which collider a Bullet object stands for.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine::detail {

namespace {

// Gives the component index of an axis in a glm vector: 0 for X, 1 for Y, and 2 for whatever is
// left.
int axisIndex(Axis a) { return a == Axis::X ? 0 : a == Axis::Y ? 1 : 2; }

}  // namespace

// Floats are compared exactly, so the smallest change of size, scale or offset gives a different
// key. A field added to the key has to be compared here too, or a change to it goes unnoticed.
bool ShapeKey::operator==(const ShapeKey& o) const {
    return shape.kind == o.shape.kind && shape.center == o.shape.center && shape.size == o.shape.size &&
           shape.radius == o.shape.radius && shape.height == o.shape.height && shape.axis == o.shape.axis &&
           scale == o.scale && trigger == o.trigger && layer == o.layer && offsetPos == o.offsetPos &&
           offsetRot == o.offsetRot;
}

// --- Lookups used by the callbacks -------------------------------------------------------------

uint32_t PhysicsImpl::colliderOf(const btCollisionObject* o, int childIndex) const {
    const int owner = o->getUserIndex2();
    const auto slot = uint32_t(o->getUserIndex());
    if (owner == int(BulletOwner::Collider)) return slot;
    if (owner != int(BulletOwner::Body)) return kNoSlot;
    // childIndex is a position in the body's child list: with three children, 2 gives the slot of
    // the third. An index outside the list, such as -1, can still be answered when the body has a
    // single child.
    const auto& kids = bodies_[slot].children;
    if (childIndex >= 0 && size_t(childIndex) < kids.size()) return kids[size_t(childIndex)].slot;
    return kids.size() == 1 ? kids[0].slot : kNoSlot;
}

// A body answers with one layer for its whole compound; the layers of the child colliders play no
// part here.
int PhysicsImpl::layerOf(const btCollisionObject* o) const {
    const auto slot = uint32_t(o->getUserIndex());
    return o->getUserIndex2() == int(BulletOwner::Collider) ? colliders_[slot].key.layer : bodies_[slot].layer;
}

uint32_t PhysicsImpl::bodyOf(const btCollisionObject* o) const {
    const auto slot = uint32_t(o->getUserIndex());
    return o->getUserIndex2() == int(BulletOwner::Collider) ? colliders_[slot].body : slot;
}

void PhysicsImpl::addCollider(Collider& c) {
    if (c.slot_ != kNoSlot) return;
    const uint32_t slot = takeSlot(colliders_, freeColliders_);
    // Taken after takeSlot, which may grow the vector and move its records.
    ColliderRec& rec = colliders_[slot];
    rec.collider = c.ref<Collider>();
    rec.live = true;
    c.slot_ = slot;
    ++liveColliders_;
    attachCollider(slot);
}

void PhysicsImpl::removeCollider(Collider& c) {
    const uint32_t slot = c.slot_;
    if (slot == kNoSlot) return;
    // Detaching comes first because it needs the record's body, stamp and shape. Clearing the
    // record earlier would free a shape that Bullet still points to.
    detachCollider(slot);
    forgetPairsOf(slot);
    colliders_[slot] = ColliderRec{};
    freeColliders_.push_back(slot);
    c.slot_ = kNoSlot;
    --liveColliders_;
}

ShapeKey PhysicsImpl::keyFor(const Collider& c, uint32_t body) const {
    ShapeKey key;
    key.shape = c.shape();
    key.trigger = c.isTrigger;
    key.layer = c.object().layer();
    const Transform& t = c.object().transform();
    key.scale = glm::abs(t.lossyScale());
    // Only solid colliders get an offset, since they are placed inside the body's compound. A
    // trigger is placed in the world by itself, so moving it leaves its key unchanged.
    if (body != kNoSlot && !key.trigger) {
        const RigidBody* b = bodies_[body].body.get();
        if (b && &b->object() != &c.object()) {
            // A collider on a descendant of the body's object: its pose relative to the body.
            const Transform& bt = b->object().transform();
            const glm::quat inv = glm::inverse(bt.rotation());
            key.offsetPos = inv * (t.position() - bt.position());
            key.offsetRot = inv * t.rotation();
        }
    }
    return key;
}

std::unique_ptr<btCollisionShape> PhysicsImpl::makeShape(const ShapeKey& key) {
    const ColliderShape& s = key.shape;
    const glm::vec3 sc = key.scale;
    switch (s.kind) {
        case ColliderShapeKind::Box: {
            const glm::vec3 half = glm::abs(s.size * sc) * 0.5f;
            return std::make_unique<btBoxShape>(toBt(half));
        }
        case ColliderShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::abs(s.radius) * std::max({sc.x, sc.y, sc.z}));
        case ColliderShapeKind::Capsule: {
            const int ax = axisIndex(s.axis);
            const float radial = std::max(sc[(ax + 1) % 3], sc[(ax + 2) % 3]);
            const float r = std::abs(s.radius) * radial;
            // The height includes both round ends, while Bullet wants the part between them:
            // height 2 and radius 0.5 give 1. A capsule shorter than its diameter ends up at 0,
            // which is a sphere.
            const float h = std::max(0.0f, std::abs(s.height) * sc[ax] - 2.0f * r);  // the straight part
            if (ax == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (ax == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

void PhysicsImpl::attachCollider(uint32_t slot) {
    ColliderRec& rec = colliders_[slot];
    Collider* c = rec.collider.get();
    if (!c) return;
    RigidBody* body = bodyFor(*c);
    rec.body = body ? body->slot_ : kNoSlot;
    rec.key = keyFor(*c, rec.body);
    const ColliderShape& s = rec.key.shape;
    if (!finite(s.center) || !finite(s.size) || !std::isfinite(s.radius) || !std::isfinite(s.height) ||
        !finite(rec.key.scale)) {
        logError("collider on '" + c->object().path() + "' has a non-finite size or center; it is left out");
        rec.body = kNoSlot;
        return;
    }
    rec.shape = makeShape(rec.key);
    if (rec.body != kNoSlot && !rec.key.trigger) {
        // The record and the compound's entry share a fresh stamp for this attachment. A stamp of
        // 0 in the record means it has no current entry, which detachCollider and reattachSubtree
        // rely on.
        rec.stamp = nextStamp_++;
        bodies_[rec.body].children.push_back({slot, rec.stamp});
        markCompoundStale(rec.body);
        return;
    }
    // Triggers, and colliders with no body, get an object of their own. The user indices set below
    // are what colliderOf, layerOf and bodyOf read to find the record again.
    rec.own = std::make_unique<btCollisionObject>();
    rec.own->setCollisionShape(rec.shape.get());
    rec.own->setUserIndex(int(slot));
    rec.own->setUserIndex2(int(BulletOwner::Collider));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (rec.key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rec.own->setCollisionFlags(flags);
    rec.badPoseReported = false;
    // NaN compares unequal to everything, so the new object cannot be mistaken for one already
    // placed at the collider's position.
    rec.placedPos = glm::vec3(NAN);
    rec.watch.forget();
    syncCollider(slot);
    world_->addCollisionObject(rec.own.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsImpl::detachCollider(uint32_t slot) {
    ColliderRec& rec = colliders_[slot];
    rec.watch.forget();
    if (rec.own) {
        if (rec.own->getBroadphaseHandle()) world_->removeCollisionObject(rec.own.get());
        rec.own.reset();
    } else if (rec.body != kNoSlot && rec.stamp != 0) {
        // The compound keeps its entry (and the shape) until its rebuild.
        BodyRec& body = bodies_[rec.body];
        rec.stamp = 0;
        // The stale compound still points to this shape, so ownership moves to the body instead of
        // ending here. Freeing it now would leave Bullet with a dangling pointer.
        body.retiredShapes.push_back(std::move(rec.shape));
        markCompoundStale(rec.body);
    }
    rec.shape.reset();
    rec.body = kNoSlot;
}

void PhysicsImpl::reattachSubtree(SceneObject& root) {
    // A body appeared or went: colliders below it change owner.
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        const uint32_t slot = c->slot_;
        if (slot == kNoSlot) continue;
        if (!c->isActiveAndEnabled()) continue;  // being switched off; its OnDisable follows
        RigidBody* body = bodyFor(*c);
        const uint32_t want = body ? body->slot_ : kNoSlot;
        // A matching owner is not enough to skip: the collider must also have its own object or a
        // stamped entry. One that was left out for bad values has neither, so it gets another try.
        if (want == colliders_[slot].body && (colliders_[slot].own || colliders_[slot].stamp != 0)) continue;
        detachCollider(slot);
        forgetPairsOf(slot);
        attachCollider(slot);
    }
}

}  // namespace engine::detail
