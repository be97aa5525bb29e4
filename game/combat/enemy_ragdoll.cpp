/*
 * Keeps a model's rigid bodies kinematic until a flag is raised, then frees and pushes them. Start
 * launches one routine that adds a body to this object, freezes and lists the bodies, checks
 * activateRigidbody once per frame and finally calls Release. Other components need only set the
 * flag.
 */
#include "game/combat/enemy_ragdoll.h"

#include "engine/core/type_registry.h"
#include "engine/physics/rigid_body.h"

void EnemyRagdoll::describe(engine::TypeBuilder<EnemyRagdoll>& t) {
    t.field("direction", &EnemyRagdoll::direction)
        .field("activateRigidbody", &EnemyRagdoll::activateRigidbody)
        .field("bodies", &EnemyRagdoll::bodies)
        .field("_rigidbody", &EnemyRagdoll::_rigidbody);
}

namespace {
constexpr float kBoneMass = 0.65f;
constexpr float kBodyImpulse = 60.0f;
constexpr float kSpineImpulse = 40.0f;
constexpr float kSpineSideImpulse = 30.0f;
}  // namespace

void EnemyRagdoll::Start() { StartRoutine(Ragdoll()); }

engine::Routine EnemyRagdoll::Ragdoll() {
    auto& own = object().AddComponent<engine::RigidBody>();
    own.isKinematic = true;
    // Kept apart from the list because Release gives this body the main push, whatever its layer.
    _rigidbody = own.ref<engine::RigidBody>();
    bodies.clear();
    for (auto* b : object().GetComponentsInChildren<engine::RigidBody>(true)) {
        b->isKinematic = true;
        b->mass = kBoneMass;
        bodies.push_back(b->ref<engine::RigidBody>());
    }
    while (!activateRigidbody) co_await engine::EndOfFrame{};
    Release();
}

void EnemyRagdoll::Release() {
    // Every body is made dynamic before a force is added, since a kinematic body does not respond
    // to forces.
    for (const auto& r : bodies)
        if (auto* b = r.get()) b->isKinematic = false;
    auto* own = _rigidbody.get();
    // Without the own body the bones are already loose, but none of them gets an impulse.
    if (!own) return;
    own->isKinematic = false;

    const int midSpine = engine().layers().index("MidSpine");
    auto spineBodies = [&](auto push) {
        for (const auto& r : bodies) {
            auto* b = r.get();
            // A negative index is taken as no such layer: the own body is still pushed, the extra
            // spine impulses are left out.
            if (b && midSpine >= 0 && b->object().layer() == midSpine) push(*b, b->transform());
        }
    };
    switch (direction) {
        case ForceDirection::z:
            own->AddForce(transform().forward() * -kBodyImpulse, engine::ForceMode::Impulse);
            spineBodies([](engine::RigidBody& b, const engine::Transform& t) {
                // For a bone whose axes match the world's, the two impulses add up to (0, 30,
                // -40), a push of 50 backwards and upwards.
                b.AddForce(t.forward() * -kSpineImpulse, engine::ForceMode::Impulse);
                b.AddForce(t.up() * kSpineSideImpulse, engine::ForceMode::Impulse);
            });
            break;
        case ForceDirection::y:
            own->AddForce(transform().up() * -kBodyImpulse, engine::ForceMode::Impulse);
            spineBodies([](engine::RigidBody& b, const engine::Transform& t) {
                b.AddForce(t.up() * -kSpineImpulse, engine::ForceMode::Impulse);
                b.AddForce(t.right() * -kSpineSideImpulse, engine::ForceMode::Impulse);
            });
            break;
        case ForceDirection::x:
            break;  // released only
    }
}
