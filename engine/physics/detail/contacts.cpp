// Contacts: the pairs that began touching in a step, found in Bullet's manifolds, and their
// delivery to the components of both objects.
#include <unordered_set>

#include "engine/core/engine.h"
#include "engine/physics/collision.h"
#include "engine/physics/detail/bullet_convert.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/rigid_body.h"

namespace engine::detail {

namespace {

// A new contact counts once the surfaces overlap; it ends only when Bullet drops the last point
// (beyond its breaking threshold), so a resting contact does not flicker on and off.
constexpr float kTouchDistance = 0.0f;

uint64_t pairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
}

}  // namespace

void PhysicsImpl::forgetPairsOf(uint32_t slot) {
    // Bodies that rested on it wake up, or they would float where it was.
    std::erase_if(touching_, [&](uint64_t k) {
        const uint32_t a = uint32_t(k >> 32), b = uint32_t(k);
        if (a != slot && b != slot) return false;
        const uint32_t other = a == slot ? b : a;
        if (other < colliders_.size() && colliders_[other].live) wakeBody(colliders_[other].body);
        return true;
    });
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
            alive.insert(key);
            if (pt.getDistance() > kTouchDistance || touching_.count(key) || begun.count(key)) continue;
            begun.insert(key);
            out.push_back(Begin{ca, cb, toGlm(pt.getPositionWorldOnA()), toGlm(pt.getPositionWorldOnB()),
                                toGlm(pt.m_normalWorldOnB), float(pt.getDistance())});
        }
    }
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
            if (sr.body != kNoSlot) vMe = bodies_[sr.body].velocityBefore;
            if (orr.body != kNoSlot) vThem = bodies_[orr.body].velocityBefore;
            col.relativeVelocity = vThem - vMe;
        }
        SceneObject& target = me->object();
        const auto comps = target.components();  // handlers may add or remove components
        for (const auto& c : comps) {
            if (c->removed() || target.removed()) continue;
            if (trigger)
                c->OnTriggerEnter(*them);
            else
                c->OnCollisionEnter(col);
        }
    };
    side(begin.a, begin.b, begin.normalOnB);
    side(begin.b, begin.a, -begin.normalOnB);
}

}  // namespace engine::detail
