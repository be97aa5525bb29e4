/*
 * Puts the fire out on a matching figure or a water hit, both by way of SpellCompleted, and
 * destroys the wall's object after a delay.
 */
#include "game/level/fire_obsticle.h"

#include "engine/core/type_registry.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

void FireObsticle::describe(engine::TypeBuilder<FireObsticle>& t) {
    t.field("partternImage", &FireObsticle::partternImage);
    describeCommon(t);
}

namespace {
constexpr float kRemoveAfter = 20.0f;
}

void FireObsticle::SpellCompleted(std::string gestureID) {
    if (!CheckGesture(gestureID)) return;
    removeFromPlatform();
    if (auto* c = GetComponent<engine::Collider>()) c->setEnabled(false);
    if (auto* sign = partternImage.get()) sign->SetActive(false);
    if (auto* flames = GetComponentInChildren<engine::fx::ParticleSystem>(false)) flames->Stop();
    engine().Destroy(object(), kRemoveAfter);
}

void FireObsticle::OnCollisionEnter(const engine::Collision& collision) {
    // The name only has to contain the word, so "WaterProjectile 2" counts too. CheckGesture still
    // decides, and a wall with another figure keeps burning.
    if (collision.object && collision.object->name().find("WaterProjectile") != std::string::npos)
        SpellCompleted("Custom_Water");
}
