// The Bullet world: its set-up from the project file, gravity and the layer table, the fixed
// steps of a frame, and ray casts.
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine::detail {

namespace {

// Pairs are decided here rather than by Bullet's filter groups: the layer table, and at least one
// side moving with a body (two static colliders never meet), never two parts of one body, and
// never two held parts of one object tree (PhysicsImpl::heldPartsOfOneTree).
struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsImpl& impl) : impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const uint32_t ba = impl.bodyOf(a), bb = impl.bodyOf(b);
        if (ba == kNoSlot && bb == kNoSlot) return false;
        if (ba == bb) return false;
        if (!impl.layersCollide(impl.layerOf(a), impl.layerOf(b))) return false;
        return !impl.heldPartsOfOneTree(a, b);
    }
    const PhysicsImpl& impl;
};

// The nearest solid collider on a layer of the mask.
struct NearestRay final : btCollisionWorld::RayResultCallback {
    NearestRay(const PhysicsImpl& impl, uint32_t mask) : impl(impl), mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex2() != int(BulletOwner::Collider)) return true;  // a body: per child below
        const ColliderRec& rec = impl.colliderRec(uint32_t(o->getUserIndex()));
        return !rec.key.trigger && (mask & (1u << rec.key.layer)) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const uint32_t slot = impl.colliderOf(r.m_collisionObject, child);
        if (slot == kNoSlot) return m_closestHitFraction;
        const ColliderRec& rec = impl.colliderRec(slot);
        if (rec.key.trigger || (mask & (1u << rec.key.layer)) == 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hitSlot = slot;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const PhysicsImpl& impl;
    uint32_t mask;
    uint32_t hitSlot = kNoSlot;
    btVector3 normal{0, 0, 0};
};

}  // namespace

PhysicsImpl::PhysicsImpl(Engine& engine) : engine_(engine) {
    collides_.fill(0xFFFFFFFFu);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    // Bullet refreshes the bounds of awake objects only; the syncs refresh those they move.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    loadProjectSettings();
    world_->setGravity(toBt(gravity_));
}

PhysicsImpl::~PhysicsImpl() {
    // Components still registered (an engine torn down without shutdown) just lose their world.
    for (auto& j : joints_)
        if (j.constraint) world_->removeConstraint(j.constraint.get());
    for (auto& b : bodies_)
        if (b.rb && b.rb->isInWorld()) world_->removeRigidBody(b.rb.get());
    for (auto& c : colliders_)
        if (c.own && c.own->getBroadphaseHandle()) world_->removeCollisionObject(c.own.get());
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
}

void PhysicsImpl::logError(const std::string& text) const { engine_.log().error("Physics: " + text); }

void PhysicsImpl::loadProjectSettings() {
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
        if (!b.live || !b.rb) continue;
        b.rb->setGravity(b.props.gravity ? toBt(g) : btVector3(0, 0, 0));
        b.rb->activate(true);
    }
}

void PhysicsImpl::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        logError("layer pair (" + std::to_string(a) + ", " + std::to_string(b) + ") is out of range 0..31");
        return;
    }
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

// The broadphase asks for every overlap of whatever moved, every step: the flags come first.
const SceneObject* PhysicsImpl::heldSolidOf(const btCollisionObject* o) const {
    const auto slot = uint32_t(o->getUserIndex());
    if (o->getUserIndex2() == int(BulletOwner::Collider)) {
        const ColliderRec& rec = colliders_[slot];
        if (rec.key.trigger || rec.body != kNoSlot) return nullptr;
        const Collider* c = rec.collider.get();
        return c ? &c->object() : nullptr;
    }
    const BodyRec& rec = bodies_[slot];
    if (!rec.props.kinematic) return nullptr;
    const RigidBody* b = rec.body.get();
    return b ? &b->object() : nullptr;
}

// A creature's kinematic limbs inside its own static capsule, or a trap's jaws inside its box: a
// contact between them could only report the thing touching itself, and their deep overlaps cost
// the narrow phase more than all else in an idle step. A limb made dynamic meets the capsule again.
bool PhysicsImpl::heldPartsOfOneTree(const btCollisionObject* a, const btCollisionObject* b) const {
    const SceneObject* oa = heldSolidOf(a);
    if (!oa) return false;
    const SceneObject* ob = heldSolidOf(b);
    if (!ob) return false;
    return oa->transform().isChildOf(ob->transform()) || ob->transform().isChildOf(oa->transform());
}

bool PhysicsImpl::layersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (collides_[a] & (1u << b)) != 0;
}
// --- Stepping and ray casts ------------------------------------------------------------------

void PhysicsImpl::frame() {
    const double dt = engine_.time().fixedDeltaTime;
    accumulator_ += engine_.time().deltaTime;
    if (!(dt > 0.0)) {
        syncAll();
        return;
    }
    // Poses go to Bullet before each step (contact handlers of the previous one may have moved
    // things); a frame without a step leaves it to the first query that needs them (syncIfStale).
    int taken = 0;
    while (accumulator_ + 1e-7 >= dt) {
        if (taken == PhysicsWorld::kMaxStepsPerFrame) {
            accumulator_ = 0.0;  // too far behind: drop the backlog rather than spiral
            break;
        }
        syncAll();
        stepOnce(float(dt));
        accumulator_ -= dt;
        ++taken;
    }
}

bool PhysicsImpl::allAsleep() const {
    if (!awakeStatics_.empty()) return false;
    for (const auto& rec : bodies_)
        if (rec.live && rec.rb->isActive()) return false;
    return true;
}

void PhysicsImpl::stepOnce(float dt) {
    // With every body asleep and nothing placed since the last step, a step would move nothing and
    // find no new contact.
    if (allAsleep()) {
        ++steps_;
        return;
    }
    // Velocities before the solver resolves the new contacts: the impact speeds.
    for (auto& rec : bodies_)
        if (rec.live)
            rec.velocityBefore = toGlm(rec.rb->getLinearVelocity()) +
                                 (rec.props.gravity && !rec.props.kinematic ? gravity_ * dt : glm::vec3(0.0f));
    world_->stepSimulation(dt, 0, dt);
    sleepStatics();
    ++steps_;
    writeBackBodies();
    std::vector<Begin> begins;
    collectBegins(begins);
    for (const Begin& b : begins) deliver(b);
}

bool PhysicsImpl::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
                          RaycastHit& hit) {
    hit = RaycastHit{};
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance)) {
        logError("ray cast with a non-finite origin, direction or distance is ignored");
        return false;
    }
    const float len = glm::length(direction);
    if (len <= 1e-12f || maxDistance <= 0.0f) return false;
    syncIfStale();
    rebuildStaleCompounds();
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
    hit.distance = float(cb.m_closestHitFraction) * reach;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(toGlm(cb.normal));
    return true;
}

}  // namespace engine::detail
