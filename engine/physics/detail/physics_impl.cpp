/*
 * Keeps a Bullet world in step with the engine's colliders, bodies and joints, advances it in
 * fixed steps and copies the results back. Records live in slot vectors; a component holds its
 * slot number and the Bullet object carries the same number as its user index, so callbacks can go
 * from one to the other. A frame pushes changed properties and poses in (bodies, then colliders,
 * then joints), steps, writes awake dynamic bodies back to their Transforms, and then tells
 * components which pairs began touching. Solid colliders under a body become children of its
 * compound shape, while triggers and colliders without a body get static objects of their own. Ray
 * casts sync first if the current frame has not been synced yet.
 */
#include "engine/physics/detail/physics_impl.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/physics/collision.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine::detail {

namespace {

// A new contact counts once the surfaces overlap; it ends only when Bullet drops the last point
// (beyond its breaking threshold), so a resting contact does not flicker on and off.
constexpr float kTouchDistance = 0.0f;

btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// The glm constructor takes w first, while Bullet's takes it last; swapping them gives a wrong
// rotation without any compile error.
glm::quat toGlm(const btQuaternion& q) { return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Sorting the two slots makes the key the same whichever side Bullet lists first: (7, 3) and (3,
// 7) both give 3 in the upper half and 7 in the lower.
uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

int axisIndex(Axis a) { return a == Axis::X ? 0 : a == Axis::Y ? 1 : 2; }

// Pairs are decided here rather than by Bullet's filter groups: the layer table, and at least one
// side moving with a body (two static colliders never meet), and never two parts of one body.
struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsImpl& impl) : impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // For a trigger riding on a body this is the body's slot, so the equality test below also
        // keeps it from meeting its own body.
        const uint32_t ba = impl.bodyOf(a), bb = impl.bodyOf(b);
        if (ba == kNoSlot && bb == kNoSlot) return false;
        if (ba == bb) return false;
        return impl.layersCollide(impl.layerOf(a), impl.layerOf(b));
    }
    const PhysicsImpl& impl;
};

// The nearest solid collider on a layer of the mask.
struct NearestRay final : btCollisionWorld::RayResultCallback {
    NearestRay(const PhysicsImpl& impl, uint32_t mask) : impl(impl), mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // A body's compound may mix layers, so it cannot be ruled out as a whole; addSingleResult
        // tests the child that was hit.
        if (o->getUserIndex2() != int(BulletOwner::Collider)) return true;  // a body: per child below
        const ColliderRec& rec = impl.colliderRec(uint32_t(o->getUserIndex()));
        return !rec.key.trigger && (mask & (1u << rec.key.layer)) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the index of the child in m_triangleIndex. Without shape
        // info the index is -1, and colliderOf then answers for objects of their own and bodies
        // with a single child.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const uint32_t slot = impl.colliderOf(r.m_collisionObject, child);
        if (slot == kNoSlot) return m_closestHitFraction;
        const ColliderRec& rec = impl.colliderRec(slot);
        // Returning the present fraction leaves the ray at its length, so a skipped trigger or
        // masked layer does not hide what lies behind it. The mask has one bit per layer: layer 3
        // needs the bit of value 8.
        if (rec.key.trigger || (mask & (1u << rec.key.layer)) == 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hitSlot = slot;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The returned fraction shortens the ray, so hits farther away are dropped from here on
        // and the last one accepted is the nearest.
        return r.m_hitFraction;
    }

    const PhysicsImpl& impl;
    uint32_t mask;
    uint32_t hitSlot = kNoSlot;
    btVector3 normal{0, 0, 0};
};

}  // namespace

// Equality decides whether syncCollider keeps a shape or builds a new one, so it covers everything
// the shape and its place in the compound are derived from.
bool ShapeKey::operator==(const ShapeKey& o) const {
    return shape.kind == o.shape.kind && shape.center == o.shape.center && shape.size == o.shape.size &&
           shape.radius == o.shape.radius && shape.height == o.shape.height && shape.axis == o.shape.axis &&
           scale == o.scale && trigger == o.trigger && layer == o.layer && offsetPos == o.offsetPos &&
           offsetRot == o.offsetRot;
}

PhysicsImpl::PhysicsImpl(Engine& engine) : engine_(engine) {
    // Every pair of layers collides at first; the project's ignore list only clears bits, so the
    // table must be filled before the settings are loaded.
    collides_.fill(0xFFFFFFFFu);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    // Bullet stores only a plain pointer to the filter, so filter_ has to stay alive for as long
    // as the world looks for pairs.
    filter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    loadProjectSettings();
    // loadProjectSettings writes only the gravity_ field, so the value is handed to Bullet here,
    // whether it was loaded or is the default.
    world_->setGravity(toBt(gravity_));
}

PhysicsImpl::~PhysicsImpl() {
    // Components still registered (an engine torn down without shutdown) just lose their world.
    for (auto& j : joints_)
        if (j.constraint) world_->removeConstraint(j.constraint.get());
    // Constraints have already left the world, because taking one out also updates the bodies it
    // links. Bodies and colliders follow while their Bullet objects still exist.
    for (auto& b : bodies_)
        if (b.rb && b.rb->isInWorld()) world_->removeRigidBody(b.rb.get());
    for (auto& c : colliders_)
        if (c.own && c.own->getBroadphaseHandle()) world_->removeCollisionObject(c.own.get());
    // Constraints hold references to rigid bodies, so they are destroyed before them.
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
}

void PhysicsImpl::logError(const std::string& text) const { engine_.log().error("Physics: " + text); }

void PhysicsImpl::loadProjectSettings() {
    // Missing settings keep the defaults. A malformed value is logged and passed over, so one bad
    // ignore entry does not stop the others from being applied.
    const auto& project = engine_.project();
    auto it = project.find("physics");
    if (it == project.end()) return;
    if (!it->is_object()) {
        logError("project \"physics\" must be an object");
        return;
    }
    if (auto g = it->find("gravity"); g != it->end()) {
        if (g->is_array() && g->size() == 3 && (*g)[0].is_number() && (*g)[1].is_number() && (*g)[2].is_number())
            gravity_ = {(*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>()};
        else
            logError("project \"physics\".\"gravity\" must be an array of 3 numbers");
    }
    if (auto ig = it->find("ignore"); ig != it->end()) {
        if (!ig->is_array()) {
            logError("project \"physics\".\"ignore\" must be an array of layer name pairs");
            return;
        }
        for (const auto& pair : *ig) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                logError("project \"physics\".\"ignore\" entry " + pair.dump() + " is not a pair of layer names");
                continue;
            }
            const int a = engine_.layers().index(pair[0].get<std::string>());
            const int b = engine_.layers().index(pair[1].get<std::string>());
            // A negative index is how an unknown name shows up here. It gets its own message with
            // the entry's text, before setLayerCollision could report a mere range error.
            if (a < 0 || b < 0) {
                logError("project \"physics\".\"ignore\" entry " + pair.dump() + " names an unknown layer");
                continue;
            }
            setLayerCollision(a, b, false);
        }
    }
}

// --- Settings --------------------------------------------------------------------------------

void PhysicsImpl::setGravity(const glm::vec3& g) {
    if (!finite(g)) {
        logError("gravity must be finite");
        return;
    }
    gravity_ = g;
    world_->setGravity(toBt(g));
    for (auto& b : bodies_) {
        // Bodies carry their own gravity in Bullet, so each one is updated. Waking them matters
        // because a sleeping body would not start to move under the new value.
        if (!b.live || !b.rb) continue;
        b.rb->setGravity(b.props.gravity ? toBt(g) : btVector3(0, 0, 0));
        b.rb->activate(true);
    }
}

void PhysicsImpl::setLayerCollision(int a, int b, bool collide) {
    // The range check also guards the shifts: shifting a 32-bit value by 32 or more is undefined.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        logError("layer pair (" + std::to_string(a) + ", " + std::to_string(b) + ") is out of range 0..31");
        return;
    }
    // Both rows are written, since layersCollide reads only one of them. For layers 3 and 5, bit 5
    // changes in row 3 and bit 3 in row 5.
    if (collide) {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    } else {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    }
    // Pairs already found stay cached in the broadphase; drop them so the table applies now.
    for (uint32_t s = 0; s < colliders_.size(); ++s)
        if (colliders_[s].live && colliders_[s].own)
            world_->getPairCache()->cleanProxyFromPairs(colliders_[s].own->getBroadphaseHandle(), dispatcher_.get());
    for (auto& body : bodies_)
        if (body.live && body.rb && body.rb->getBroadphaseHandle())
            world_->getPairCache()->cleanProxyFromPairs(body.rb->getBroadphaseHandle(), dispatcher_.get());
}

bool PhysicsImpl::layersCollide(int a, int b) const {
    // A layer outside the table collides with nothing.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (collides_[a] & (1u << b)) != 0;
}

// --- Lookups used by the callbacks -------------------------------------------------------------

uint32_t PhysicsImpl::colliderOf(const btCollisionObject* o, int childIndex) const {
    const int owner = o->getUserIndex2();
    const auto slot = uint32_t(o->getUserIndex());
    if (owner == int(BulletOwner::Collider)) return slot;
    if (owner != int(BulletOwner::Body)) return kNoSlot;
    // Works because rebuildBody adds the shapes to the compound in the order of this list, so
    // Bullet's child index and the position here are the same number.
    const auto& kids = bodies_[slot].children;
    if (childIndex >= 0 && size_t(childIndex) < kids.size()) return kids[size_t(childIndex)];
    return kids.size() == 1 ? kids[0] : kNoSlot;
}

int PhysicsImpl::layerOf(const btCollisionObject* o) const {
    const auto slot = uint32_t(o->getUserIndex());
    // Contact pairs go by the body's layer even if a child collider sits on another one. Ray casts
    // differ: they test the layer of the collider itself.
    return o->getUserIndex2() == int(BulletOwner::Collider) ? colliders_[slot].key.layer : bodies_[slot].layer;
}

uint32_t PhysicsImpl::bodyOf(const btCollisionObject* o) const {
    const auto slot = uint32_t(o->getUserIndex());
    // kNoSlot means a static collider, with no body behind it.
    return o->getUserIndex2() == int(BulletOwner::Collider) ? colliders_[slot].body : slot;
}

// --- Registration ----------------------------------------------------------------------------

template <class Rec>
uint32_t PhysicsImpl::takeSlot(std::vector<Rec>& v, std::vector<uint32_t>& free) {
    // Freed slots are reused before the vector grows, and are reset so that nothing of the former
    // owner remains. Growing can move the records, so callers must not hold a reference to one
    // across this call.
    if (!free.empty()) {
        const uint32_t s = free.back();
        free.pop_back();
        v[s] = Rec{};
        return s;
    }
    v.emplace_back();
    return uint32_t(v.size() - 1);
}

void PhysicsImpl::addCollider(Collider& c) {
    if (c.slot_ != kNoSlot) return;
    const uint32_t slot = takeSlot(colliders_, freeColliders_);
    ColliderRec& rec = colliders_[slot];
    rec.collider = c.ref<Collider>();
    // The slot and the live flag are set before attaching, since attaching may sync the collider
    // and rebuild its body, and both work from the record.
    rec.live = true;
    c.slot_ = slot;
    ++liveColliders_;
    attachCollider(slot);
}

void PhysicsImpl::removeCollider(Collider& c) {
    const uint32_t slot = c.slot_;
    if (slot == kNoSlot) return;
    // The order matters: detaching needs the old record, and forgetting the pairs needs the slot
    // not yet given to another collider.
    detachCollider(slot);
    forgetPairsOf(slot);
    colliders_[slot] = ColliderRec{};
    freeColliders_.push_back(slot);
    c.slot_ = kNoSlot;
    --liveColliders_;
}

ShapeKey PhysicsImpl::keyFor(const Collider& c, uint32_t body) const {
    // Gathers everything the Bullet shape depends on, so comparing two keys tells whether a
    // rebuild is needed. The scale is taken without sign, since a mirrored object has the same
    // size.
    ShapeKey key;
    key.shape = c.shape();
    key.trigger = c.isTrigger;
    key.layer = c.object().layer();
    const Transform& t = c.object().transform();
    key.scale = glm::abs(t.lossyScale());
    if (body != kNoSlot && !key.trigger) {
        const RigidBody* b = bodies_[body].body.get();
        if (b && &b->object() != &c.object()) {
            // A collider on a descendant of the body's object: its pose relative to the body.
            const Transform& bt = b->object().transform();
            const glm::quat inv = glm::inverse(bt.rotation());
            // Turns the world-space distance into the body's own frame. With an unrotated body at
            // (10, 0, 0) and the collider at (10, 2, 0), the offset is (0, 2, 0), and it stays so
            // while both move together.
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
            // Bullet wants half extents: size (2, 1, 1) at scale (1, 4, 1) gives (1, 2, 0.5).
            const glm::vec3 half = glm::abs(s.size * sc) * 0.5f;
            return std::make_unique<btBoxShape>(toBt(half));
        }
        case ColliderShapeKind::Sphere:
            // A sphere cannot be stretched, so the largest scale wins: radius 0.5 at scale (1, 3,
            // 2) becomes 1.5.
            return std::make_unique<btSphereShape>(std::abs(s.radius) * std::max({sc.x, sc.y, sc.z}));
        case ColliderShapeKind::Capsule: {
            const int ax = axisIndex(s.axis);
            // Takes the larger scale of the two axes across the capsule. For Y, index 1, these are
            // 2 and 0, so Z and X.
            const float radial = std::max(sc[(ax + 1) % 3], sc[(ax + 2) % 3]);
            const float r = std::abs(s.radius) * radial;
            // The length is clamped at 0 for squat capsules: height 1 with radius 0.8 would
            // otherwise give -0.6.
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
    RigidBody* body = c->attachedRigidbody();
    // A body that is not registered has kNoSlot here, so the collider is treated as if it had
    // none.
    rec.body = body ? body->slot_ : kNoSlot;
    rec.key = keyFor(*c, rec.body);
    const ColliderShape& s = rec.key.shape;
    if (!finite(s.center) || !finite(s.size) || !std::isfinite(s.radius) || !std::isfinite(s.height) ||
        !finite(rec.key.scale)) {
        logError("collider on '" + c->object().path() + "' has a non-finite size or center; it is left out");
        // The record stays live but gets neither an object nor a child index, and syncCollider
        // returns early for such a record.
        rec.body = kNoSlot;
        return;
    }
    rec.shape = makeShape(rec.key);
    if (rec.body != kNoSlot && !rec.key.trigger) {
        // The key and shape must be complete before this, because rebuildBody reads both for every
        // child, the new one included.
        bodies_[rec.body].children.push_back(slot);
        rebuildBody(rec.body);
        return;
    }
    rec.own = std::make_unique<btCollisionObject>();
    rec.own->setCollisionShape(rec.shape.get());
    rec.own->setUserIndex(int(slot));
    rec.own->setUserIndex2(int(BulletOwner::Collider));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds contacts for an object with this flag but does not push anything apart,
    // which is how triggers come to be seen by collectBegins.
    if (rec.key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rec.own->setCollisionFlags(flags);
    rec.badPoseReported = false;
    // NaN differs from any position, so syncCollider cannot stop at its unchanged-pose test. The
    // object is thus in place before it enters the world and its bounds are computed.
    rec.placedPos = glm::vec3(NAN);
    syncCollider(slot);
    world_->addCollisionObject(rec.own.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsImpl::detachCollider(uint32_t slot) {
    ColliderRec& rec = colliders_[slot];
    if (rec.own) {
        if (rec.own->getBroadphaseHandle()) world_->removeCollisionObject(rec.own.get());
        rec.own.reset();
    } else if (rec.body != kNoSlot && rec.child >= 0) {
        auto& kids = bodies_[rec.body].children;
        // The compound is rebuilt without this slot before the shape is freed below; the other way
        // round, it would still point to a destroyed shape.
        std::erase(kids, slot);
        rec.child = -1;
        rebuildBody(rec.body);
    }
    rec.shape.reset();
    rec.body = kNoSlot;
}

void PhysicsImpl::forgetPairsOf(uint32_t slot) {
    // Bodies that rested on it wake up, or they would float where it was.
    std::erase_if(touching_, [&](uint64_t k) {
        // Unpacks what pairKey stored: the smaller slot from the upper half, the larger from the
        // lower. Once erased, a pair that touches again counts as a new contact.
        const uint32_t a = uint32_t(k >> 32), b = uint32_t(k);
        if (a != slot && b != slot) return false;
        const uint32_t other = a == slot ? b : a;
        if (other < colliders_.size() && colliders_[other].live) wakeBody(colliders_[other].body);
        return true;
    });
}

void PhysicsImpl::wakeBody(uint32_t body) {
    // Accepts kNoSlot and freed slots, so callers can pass a collider's or joint's body without
    // checking it first.
    if (body != kNoSlot && bodies_[body].live && bodies_[body].rb) bodies_[body].rb->activate(true);
}

void PhysicsImpl::reattachSubtree(SceneObject& root) {
    // A body appeared or went: colliders below it change owner.
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        const uint32_t slot = c->slot_;
        if (slot == kNoSlot) continue;
        if (!c->isActiveAndEnabled()) continue;  // being switched off; its OnDisable follows
        RigidBody* body = c->attachedRigidbody();
        const uint32_t want = body ? body->slot_ : kNoSlot;
        // Leaves a collider alone if its owner is unchanged and it is really attached, through its
        // own object or as a child. Otherwise it moves over, and its contacts start afresh under
        // the new owner.
        if (want == colliders_[slot].body && (colliders_[slot].own || colliders_[slot].child >= 0)) continue;
        detachCollider(slot);
        forgetPairsOf(slot);
        attachCollider(slot);
    }
}

void PhysicsImpl::addBody(RigidBody& b) {
    if (b.slot_ != kNoSlot) return;
    const uint32_t slot = takeSlot(bodies_, freeBodies_);
    BodyRec& rec = bodies_[slot];
    rec.body = b.ref<RigidBody>();
    rec.live = true;
    rec.compound = std::make_unique<btCompoundShape>();
    rec.props = propsOf(b);
    // No motion state is given: syncBodyPose and writeBackBodies carry poses between the Transform
    // and Bullet instead. The inertia is left out too, as applyProps sets it during the rebuild
    // below.
    btRigidBody::btRigidBodyConstructionInfo info(rec.props.mass, nullptr, rec.compound.get());
    rec.rb = std::make_unique<btRigidBody>(info);
    rec.rb->setUserIndex(int(slot));
    rec.rb->setUserIndex2(int(BulletOwner::Body));
    const Transform& t = b.object().transform();
    rec.lastPos = t.position();
    rec.lastRot = t.rotation();
    // If this fails, lastPos or lastRot may hold NaN, which never compares equal, so syncBodyPose
    // tries again at each sync. badPoseReported keeps it from logging each time.
    if (finite(rec.lastPos) && finite(rec.lastRot)) {
        btTransform bt(toBt(glm::normalize(rec.lastRot)), toBt(rec.lastPos));
        rec.rb->setWorldTransform(bt);
        rec.rb->setInterpolationWorldTransform(bt);
    } else {
        logError("body on '" + b.object().path() + "' has a non-finite pose; it starts at the origin");
        rec.badPoseReported = true;
    }
    rec.layer = b.object().layer();
    // Must be set before reattachSubtree, because attachCollider finds the owner through slot_ and
    // would otherwise see no body.
    b.slot_ = slot;
    ++liveBodies_;
    rebuildBody(slot);
    reattachSubtree(b.object());
}

void PhysicsImpl::removeBody(RigidBody& b) {
    const uint32_t slot = b.slot_;
    if (slot == kNoSlot) return;
    // Constraints refer to the rigid body, so they go before it leaves the world.
    dropJointsOf(slot);
    BodyRec& rec = bodies_[slot];
    if (rec.rb->isInWorld()) world_->removeRigidBody(rec.rb.get());
    // Its colliders become static (or join a body further up) at once.
    const auto kids = rec.children;
    // From here on, an attachCollider call that still finds this component reads kNoSlot and
    // cannot join the record being taken down.
    b.slot_ = kNoSlot;
    for (uint32_t c : kids) {
        colliders_[c].child = -1;
        colliders_[c].body = kNoSlot;
        colliders_[c].shape.reset();
    }
    rec.children.clear();
    // Triggers that rode on this body lose their owner too.
    std::vector<uint32_t> riders;
    // The children were set to kNoSlot just above, so what still names this body is its triggers,
    // which have objects of their own.
    for (uint32_t s = 0; s < colliders_.size(); ++s)
        if (colliders_[s].live && colliders_[s].body == slot) riders.push_back(s);
    for (uint32_t s : riders) {
        detachCollider(s);
        colliders_[s].body = kNoSlot;
    }
    // Frees the rigid body and its compound. The colliders are attached again only after this, so
    // none can end up in the old record.
    bodies_[slot] = BodyRec{};
    freeBodies_.push_back(slot);
    --liveBodies_;
    for (uint32_t c : kids) forgetPairsOf(c);
    for (uint32_t s : riders) forgetPairsOf(s);
    // Re-place the colliders that were on it (skipping those whose own OnDisable is coming).
    for (uint32_t c : kids) {
        // One loop has let go of all the colliders before any is attached again, since attaching
        // one may rebuild another body and should find no half-moved record.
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
    // Bullet reads a mass of 0 as static, so 0, negative and non-finite masses are replaced by 1.
    // Bad drag values fall back to 0 without a message.
    if (!std::isfinite(p.mass) || p.mass <= 0.0f) {
        logError("body on '" + b.object().path() + "' has mass " + std::to_string(p.mass) + "; 1 is used");
        p.mass = 1.0f;
    }
    if (!std::isfinite(p.drag) || p.drag < 0.0f) p.drag = 0.0f;
    if (!std::isfinite(p.angularDrag) || p.angularDrag < 0.0f) p.angularDrag = 0.0f;
    return p;
}

// Puts mass, mode, damping and gravity flag on the Bullet body. Bullet scales velocity by (1 -
// damping) to the power of dt, so the exponential below makes it decay by exp(-drag * dt): drag 1
// gives a damping of about 0.632, and drag 0 gives none.
void PhysicsImpl::applyProps(BodyRec& rec) {
    btRigidBody& rb = *rec.rb;
    const BodyProps& p = rec.props;
    int flags =
        rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (p.kinematic) {
        // Setting mass 0 makes Bullet raise its static flag, so the collision flags are written
        // afterwards to leave the body kinematic only.
        rb.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet derives a compound's inertia from its bounding box, which means nothing for an
        // empty one. The fallback comes from 2/5 * radius * radius with radius 0.5, which is 0.1
        // per unit of mass.
        btVector3 inertia(0, 0, 0);
        if (rec.compound->getNumChildShapes() > 0)
            rec.compound->calculateLocalInertia(p.mass, inertia);
        else
            inertia = btVector3(0.1f, 0.1f, 0.1f) * p.mass;  // a half-unit ball, for bodies with no solid shape
        rb.setCollisionFlags(flags);
        rb.setMassProps(p.mass, inertia);
        rb.updateInertiaTensor();
        // A body that was kinematic is in DISABLE_DEACTIVATION, which the ordinary state setter
        // does not leave, so the state is forced. After this it can fall asleep again.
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

void PhysicsImpl::rebuildBody(uint32_t slot) {
    BodyRec& rec = bodies_[slot];
    // The body is out of the world while its shape, mass and flags change, because Bullet sorts it
    // into its lists and finds its pairs when it is added.
    if (rec.rb->isInWorld()) world_->removeRigidBody(rec.rb.get());
    while (rec.compound->getNumChildShapes() > 0)
        rec.compound->removeChildShapeByIndex(rec.compound->getNumChildShapes() - 1);
    int index = 0;
    for (uint32_t c : rec.children) {
        ColliderRec& cr = colliders_[c];
        const ShapeKey& k = cr.key;
        // The collider's centre is scaled, turned and added to the offset: with offset (0, 1, 0),
        // no rotation, centre (0, 0.5, 0) and scale 2, the child sits at (0, 2, 0). The body's
        // origin stays its centre of mass wherever the children are.
        const glm::vec3 centre = k.offsetPos + k.offsetRot * (k.shape.center * k.scale);
        rec.compound->addChildShape(btTransform(toBt(k.offsetRot), toBt(centre)), cr.shape.get());
        cr.child = index++;
    }
    // Removing children by index leaves the old bounds in place, so they are computed anew. This
    // must precede applyProps, whose inertia depends on them.
    rec.compound->recalculateLocalAabb();
    applyProps(rec);
    world_->addRigidBody(rec.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Adding a body to the world may give it the world's gravity, so its own value is set after
    // that.
    rec.rb->setGravity(rec.props.gravity ? toBt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsImpl::syncBodyProps(uint32_t slot) {
    BodyRec& rec = bodies_[slot];
    RigidBody* b = rec.body.get();
    if (!b) return;
    const int layer = b->object().layer();
    BodyProps p = {b->mass, b->isKinematic, b->useGravity, b->drag, b->angularDrag};
    // The usual case: nothing was changed since the last sync, so Bullet is left alone and a
    // sleeping body is not woken.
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
        // The velocities were read before this because a rebuild can reset them. A body turning
        // dynamic keeps the speed it had; one turning kinematic stays at the zero set by
        // applyProps.
        rebuildBody(slot);
        if (!p.kinematic) {
            rec.rb->setLinearVelocity(v);
            rec.rb->setAngularVelocity(w);
        }
        return;
    }
    applyProps(rec);
    // Bullet stores gravity as a force, mass times acceleration, so a changed mass needs it set
    // again: going from mass 1 to 2 under -10 takes the force from -10 to -20.
    rec.rb->setGravity(rec.props.gravity ? toBt(gravity_) : btVector3(0, 0, 0));
}

btRigidBody* PhysicsImpl::liveBody(const RigidBody& b) {
    if (b.slot_ == kNoSlot) return nullptr;
    // Properties are synced first, so a caller acting on the returned body meets the mass and mode
    // the component has now, not those of the last step.
    syncBodyProps(b.slot_);
    return bodies_[b.slot_].rb.get();
}

// --- Joints ----------------------------------------------------------------------------------

void PhysicsImpl::addJoint(Joint& j) {
    if (j.slot_ != kNoSlot) return;
    const uint32_t slot = takeSlot(joints_, freeJoints_);
    joints_[slot].joint = j.ref<Joint>();
    // Marks the record for buildJoints, which creates the constraint at the next sync once the
    // joint's bodies are registered.
    joints_[slot].live = true;
    j.slot_ = slot;
}

void PhysicsImpl::removeJoint(Joint& j) {
    const uint32_t slot = j.slot_;
    if (slot == kNoSlot) return;
    JointRec& rec = joints_[slot];
    if (rec.constraint) {
        // The world lets go of the constraint before the reset below destroys it.
        world_->removeConstraint(rec.constraint.get());
        wakeBody(rec.bodyA);
        wakeBody(rec.bodyB);
    }
    joints_[slot] = JointRec{};
    freeJoints_.push_back(slot);
    j.slot_ = kNoSlot;
}

bool PhysicsImpl::jointConnected(const Joint& j) const {
    // True only while a Bullet constraint exists, so a joint that is registered but waiting for a
    // body, or broken, counts as not connected.
    return j.slot_ != kNoSlot && joints_[j.slot_].constraint != nullptr;
}

void PhysicsImpl::dropJointsOf(uint32_t bodySlot) {
    for (auto& j : joints_) {
        if (!j.live || !j.constraint) continue;
        if (j.bodyA != bodySlot && j.bodyB != bodySlot) continue;
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
        // Losing the connected body breaks the joint; it does not fall back to the world.
        if (j.bodyB == bodySlot) j.broken = true;
        // removeBody calls this while its record is still live, so waking both ends is valid; an
        // end fixed to the world is kNoSlot and is ignored.
        wakeBody(j.bodyA);
        wakeBody(j.bodyB);
    }
}

void PhysicsImpl::buildJoints() {
    for (auto& rec : joints_) {
        // Joints already built are skipped, so a changed anchor, axis or limit has no effect on an
        // existing constraint.
        if (!rec.live || rec.constraint) continue;
        Joint* j = rec.joint.get();
        if (!j || !j->isActiveAndEnabled()) continue;
        const RigidBody* own = j->GetComponent<RigidBody>();
        if (!own || own->slot_ == kNoSlot) continue;
        const RigidBody* other = j->connectedBody.get();
        if (other && other->slot_ == kNoSlot) continue;
        // Without this test, a joint that lost its partner would be built again as one fixed to
        // the world.
        if (rec.broken && !other) continue;
        rec.broken = false;
        if (other == own) continue;
        // An axis of almost no length has no direction, and normalizing it would divide by about
        // zero.
        if (!finite(j->anchor) || !finite(j->axis) || glm::length(j->axis) < 1e-6f) {
            continue;
        }
        btRigidBody& a = *bodies_[own->slot_].rb;
        const glm::vec3 axis = glm::normalize(j->axis);
        const btTransform aWorld = a.getWorldTransform();
        // Only the size of the scale is used, as in keyFor, so anchors and shapes on a scaled
        // object keep matching.
        const btVector3 pivotA = toBt(j->anchor * glm::abs(own->object().transform().lossyScale()));
        // A frame at the anchor whose x axis is the joint axis.
        const glm::quat toAxis = glm::rotation(glm::vec3(1, 0, 0), axis);
        const btTransform frameA(toBt(toAxis), pivotA);
        const btTransform frameWorld = aWorld * frameA;
        btRigidBody* b = other ? bodies_[other->slot_].rb.get() : nullptr;
        // Uses the pose Bullet holds for both bodies, which is why syncAll brings bodies up to
        // date before it builds joints.
        const btTransform frameB = b ? b->getWorldTransform().inverse() * frameWorld : frameWorld;

        std::unique_ptr<btTypedConstraint> c;
        if (const auto* h = dynamic_cast<const HingeJoint*>(j)) {
            const btVector3 axisA = toBt(axis);
            // The x axis of frameB is the joint axis as seen from the other body, so both hinge
            // axes point the same way in the world.
            const btVector3 axisB = frameB.getBasis() * btVector3(1, 0, 0);
            auto hinge = b ? std::make_unique<btHingeConstraint>(a, *b, pivotA, frameB.getOrigin(), axisA, axisB)
                           : std::make_unique<btHingeConstraint>(a, pivotA, axisA);
            // Limits are kept in degrees on the component and given to Bullet in radians: 90
            // becomes about 1.571.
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
        world_->addConstraint(c.get(), !j->enableCollision);
        rec.bodyA = own->slot_;
        rec.bodyB = other ? other->slot_ : kNoSlot;
        rec.constraint = std::move(c);
    }
}

// --- Sync ------------------------------------------------------------------------------------

void PhysicsImpl::syncCollider(uint32_t slot) {
    ColliderRec& rec = colliders_[slot];
    Collider* c = rec.collider.get();
    // Nothing to do for a record that is not attached, such as one left out for a non-finite size.
    if (!c || (!rec.own && rec.child < 0)) return;
    const ShapeKey key = keyFor(*c, rec.body);
    // A new size, scale, layer, trigger flag or offset means building afresh. attachCollider
    // computes the key from the same values, so its own call back into this method finds them
    // equal and goes on to the placement.
    if (!(key == rec.key)) {
        detachCollider(slot);
        attachCollider(slot);
        return;
    }
    // A child of a compound moves with its body, so only colliders with their own object are
    // placed below.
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
    // The raw values are remembered, not the normalized rotation, so that the comparison above
    // matches the Transform next time.
    rec.placedPos = pos;
    rec.placedRot = rot;
    const glm::quat nrot = glm::normalize(rot);
    rec.own->setWorldTransform(btTransform(toBt(nrot), toBt(pos + nrot * (key.shape.center * key.scale))));
    // Static objects do not get their bounds refreshed through movement, so it is done here. While
    // the object is first being attached it has no handle yet, and adding it computes them.
    if (rec.own->getBroadphaseHandle()) world_->updateSingleAabb(rec.own.get());
}

void PhysicsImpl::syncBodyPose(uint32_t slot) {
    BodyRec& rec = bodies_[slot];
    RigidBody* b = rec.body.get();
    if (!b) return;
    const Transform& t = b->object().transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    // writeBackBodies stores what it wrote, so a difference means that code moved the object, and
    // the simulated pose gives way to it.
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
    // For a kinematic body the interpolation pose is left behind on purpose: Bullet takes its
    // velocity from the distance between the two, which lets it push what it touches. A teleported
    // dynamic body must not gain speed that way.
    if (!rec.props.kinematic) {
        rec.rb->setInterpolationWorldTransform(bt);  // a teleport by code
        rec.rb->activate(true);
    }
    if (rec.rb->getBroadphaseHandle()) world_->updateSingleAabb(rec.rb.get());
}

void PhysicsImpl::syncAll() {
    syncedFrame_ = engine_.time().frameCount;
    for (uint32_t s = 0; s < bodies_.size(); ++s) {
        if (!bodies_[s].live) continue;
        // Properties go first, since a change of mode decides how the pose is applied.
        syncBodyProps(s);
        syncBodyPose(s);
    }
    for (uint32_t s = 0; s < colliders_.size(); ++s)
        if (colliders_[s].live) syncCollider(s);
    // Comes last, because a joint's frames are taken from the poses the bodies have at that
    // moment.
    buildJoints();
}

void PhysicsImpl::syncIfStale() {
    // At most one sync per frame comes from here, so a Transform moved later in the same frame is
    // not seen until the next syncAll.
    if (syncedFrame_ != engine_.time().frameCount) syncAll();
}

void PhysicsImpl::writeBackBodies() {
    for (auto& rec : bodies_) {
        // Kinematic bodies are driven by their Transform, so writing back would reverse the
        // direction of control. Sleeping bodies have not moved.
        if (!rec.live || rec.props.kinematic || !rec.rb->isActive()) continue;
        RigidBody* b = rec.body.get();
        if (!b) continue;
        const btTransform& bt = rec.rb->getWorldTransform();
        Transform& t = b->object().transform();
        t.setPosition(toGlm(bt.getOrigin()));
        t.setRotation(toGlm(bt.getRotation()));
        // Read back from the Transform instead of Bullet: converting through a parent may round,
        // and syncBodyPose would take the tiny difference for a move by code.
        rec.lastPos = t.position();
        rec.lastRot = t.rotation();
    }
}

// --- Stepping and contacts -------------------------------------------------------------------

void PhysicsImpl::frame() {
    const double dt = engine_.time().fixedDeltaTime;
    // Time left over carries into the next frame: with steps of 0.02 and a frame of 0.05, two
    // steps run and 0.01 remains.
    accumulator_ += engine_.time().deltaTime;
    syncAll();
    if (!(dt > 0.0)) return;
    int taken = 0;
    // The small tolerance lets a step run when summed frame times fall just short of dt through
    // rounding.
    while (accumulator_ + 1e-7 >= dt) {
        if (taken == PhysicsWorld::kMaxStepsPerFrame) {
            accumulator_ = 0.0;  // too far behind: drop the backlog rather than spiral
            break;
        }
        if (taken > 0) syncAll();  // contact handlers of the previous step may have moved things
        stepOnce(float(dt));
        accumulator_ -= dt;
        ++taken;
    }
}

void PhysicsImpl::stepOnce(float dt) {
    // Velocities before the solver resolves the new contacts: the impact speeds.
    for (auto& rec : bodies_)
        if (rec.live)
            rec.velocityBefore = toGlm(rec.rb->getLinearVelocity()) +
                                 (rec.props.gravity && !rec.props.kinematic ? gravity_ * dt : glm::vec3(0.0f));
    // With 0 substeps Bullet advances once by exactly dt, without its own accumulator or
    // interpolation; frame() already does the slicing.
    world_->stepSimulation(dt, 0, dt);
    ++steps_;
    // Transforms are written before any contact is delivered, so handlers see the poses after the
    // step.
    writeBackBodies();
    std::vector<Begin> begins;
    // All new contacts are gathered before the first handler runs, because handlers may remove
    // objects and so change the manifolds being walked.
    collectBegins(begins);
    for (const Begin& b : begins) deliver(b);
}

void PhysicsImpl::collectBegins(std::vector<Begin>& out) {
    std::unordered_set<uint64_t> alive;
    std::unordered_set<uint64_t> begun;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const uint32_t ca = colliderOf(oa, pt.m_index0);
            const uint32_t cb = colliderOf(ob, pt.m_index1);
            if (ca == kNoSlot || cb == kNoSlot || ca == cb) continue;
            const uint64_t key = pairKey(ca, cb);
            // Any contact point keeps a pair alive, even one with a gap. For distances 0.01,
            // -0.002, 0.01 and then no point, the pair begins at the second step, lasts through
            // the third and ends at the fourth.
            alive.insert(key);
            if (pt.getDistance() > kTouchDistance || touching_.count(key) || begun.count(key)) continue;
            begun.insert(key);
            // The slots stay in Bullet's order, not the sorted order of the key, so that the
            // points and the normal belong to the right sides. Only the first touching point of a
            // pair is reported.
            out.push_back(Begin{ca, cb, toGlm(pt.getPositionWorldOnA()), toGlm(pt.getPositionWorldOnB()),
                                toGlm(pt.m_normalWorldOnB), float(pt.getDistance())});
        }
    }
    // Ended pairs leave before the new ones join, so touching_ holds exactly the pairs that later
    // steps must not report again.
    std::erase_if(touching_, [&](uint64_t k) { return !alive.count(k); });
    touching_.insert(begun.begin(), begun.end());
}

void PhysicsImpl::deliver(const Begin& begin) {
    // Handlers may switch colliders off or remove objects; look everything up again per side.
    auto side = [&](uint32_t self, uint32_t other, const glm::vec3& normal) {
        const ColliderRec& sr = colliders_[self];
        const ColliderRec& orr = colliders_[other];
        if (!sr.live || !orr.live) return;
        Collider* me = sr.collider.get();
        Collider* them = orr.collider.get();
        if (!me || !them) return;
        // Happens when a handler has removed the body since the contact was found; two static
        // colliders do not report each other.
        if (sr.body == kNoSlot && orr.body == kNoSlot) return;
        const bool trigger = sr.key.trigger || orr.key.trigger;
        Collision col;
        if (!trigger) {
            col.collider = them;
            col.object = &them->object();
            col.rigidbody = orr.body != kNoSlot ? bodies_[orr.body].body.get() : nullptr;
            col.contact.point = (begin.pointOnA + begin.pointOnB) * 0.5f;
            col.contact.normal = normal;
            col.contact.separation = begin.distance;
            glm::vec3 vMe{0.0f}, vThem{0.0f};
            // Uses the speeds saved before the step, as the solver has since slowed the bodies
            // down. If this side moves at -3 and the other rests, the relative velocity is 3.
            if (sr.body != kNoSlot) vMe = bodies_[sr.body].velocityBefore;
            if (orr.body != kNoSlot) vThem = bodies_[orr.body].velocityBefore;
            col.relativeVelocity = vThem - vMe;
        }
        SceneObject& target = me->object();
        const auto comps = target.components();  // handlers may add or remove components
        for (const auto& c : comps) {
            // Checked for each component, since the handler just called may have removed the next
            // one or the whole object.
            if (c->removed() || target.removed()) continue;
            if (trigger)
                c->OnTriggerEnter(*them);
            else
                c->OnCollisionEnter(col);
        }
    };
    // Bullet's normal points from B towards A. It is negated for the second call, so each side
    // gets a normal pointing from the other collider towards itself.
    side(begin.a, begin.b, begin.normalOnB);
    side(begin.b, begin.a, -begin.normalOnB);
}

bool PhysicsImpl::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
                          RaycastHit& hit) {
    hit = RaycastHit{};
    // Only NaN is refused for the distance; infinity is allowed and is cut down below.
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance)) {
        logError("ray cast with a non-finite origin, direction or distance is ignored");
        return false;
    }
    const float len = glm::length(direction);
    // A direction without length or a distance of zero or less is a plain miss and is not logged.
    if (len <= 1e-12f || maxDistance <= 0.0f) return false;
    syncIfStale();
    // Bullet needs a finite end point, so long or infinite rays are capped at 1e7.
    const float reach = std::min(maxDistance, 1e7f);
    const glm::vec3 dir = direction / len;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    NearestRay cb(*this, mask);
    world_->rayTest(from, to, cb);
    if (cb.hitSlot == kNoSlot) return false;
    const ColliderRec& rec = colliders_[cb.hitSlot];
    Collider* c = rec.collider.get();
    if (!c) return false;
    hit.collider = c;
    hit.object = &c->object();
    hit.rigidbody = rec.body != kNoSlot ? bodies_[rec.body].body.get() : nullptr;
    // The fraction runs from 0 at the origin to 1 at the end of the capped ray: 0.25 with a reach
    // of 50 is a distance of 12.5.
    hit.distance = float(cb.m_closestHitFraction) * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(toGlm(cb.normal));
    return true;
}

}  // namespace engine::detail
