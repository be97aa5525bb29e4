/*
 * An obstacle finds its platform on start and reports to it when pushed or fallen, which is what
 * lets the platform count it as cleared.
 */
#include "game/level/obsticles.h"

#include "engine/core/type_registry.h"
#include "engine/physics/rigid_body.h"
#include "game/level/platform_manager.h"

void obsticles::describe(engine::TypeBuilder<obsticles>& t) {
    t.field("applyDebugForce", &obsticles::applyDebugForce)
        .field("system", &obsticles::system)
        .op("ApplyRandomForce", &obsticles::ApplyRandomForce)
        .field("_platformManager", &obsticles::_platformManager);
}

namespace {
constexpr float kFallOutHeight = -6.0f;
}

void obsticles::Start() {
    if (auto* p = GetComponentInParent<platformManager>(true)) _platformManager = p->ref<platformManager>();
}

void obsticles::Update() {
    if (applyDebugForce) {
        ApplyRandomForce();
        applyDebugForce = false;
    }
    if (transform().position().y < kFallOutHeight) {
        // Reported first, because the platform finds its entry by comparing live object addresses.
        if (auto* p = _platformManager.get()) p->RemoveObsticle(object());
        engine().DestroyImmediate(object());
    }
}

void obsticles::ApplyRandomForce() {
    auto* body = GetComponent<engine::RigidBody>();
    if (!body) body = &object().AddComponent<engine::RigidBody>();
    auto& rng = engine().random();
    // Sideways the push can go either way, but y starts at 15 and z at 0, so it lifts the obstacle
    // and never sends it toward negative z.
    const int fx = rng.Range(-20, 20);
    const int fy = rng.Range(15, 20);
    const int fz = rng.Range(0, 20);
    body->AddForce(glm::vec3(fx, fy, fz), engine::ForceMode::Impulse);
    const int tx = rng.Range(-20, 20);
    const int ty = rng.Range(15, 20);
    const int tz = rng.Range(0, 20);
    body->AddTorque(glm::vec3(tx, ty, tz), engine::ForceMode::Impulse);
    // The platform counts it as gone at the push, not at the delayed removal, so the walk can
    // resume while it is still flying.
    if (auto* p = _platformManager.get()) p->RemoveObsticle(object());
    engine().Destroy(object(), 3.0f);
}
