/*
 * Passes a hit through the shield first and the health record second, and turns a death into a
 * ragdoll, a platform report and a later removal. A hit that the shield does not stop goes to
 * damage, whose completion callback runs checkDeath. A custom-spell enemy goes no further there;
 * DeathBySpell calls Death directly. Start has to run before the first hit, because it fills the
 * health.
 */
#include "game/combat/enemy_shielded.h"

#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/ui/slider.h"
#include "game/combat/enemy_ragdoll.h"
#include "game/level/platform_manager.h"

void EnemyShielded::describe(engine::TypeBuilder<EnemyShielded>& t) {
    t.field("debugReduceHealth", &EnemyShielded::debugReduceHealth)
        .field("healthSystem", &EnemyShielded::healthSystem)
        .field("objShield", &EnemyShielded::objShield)
        .field("useCustomSpell", &EnemyShielded::useCustomSpell)
        .field("CustomSpellImage", &EnemyShielded::CustomSpellImage)
        .field("sld_Power", &EnemyShielded::sld_Power)
        .field("_platformManager", &EnemyShielded::_platformManager)
        .field("animator", &EnemyShielded::animator)
        .field("anim_hit", &EnemyShielded::anim_hit)
        .op("Attack", &EnemyShielded::Attack)
        .op("DeathBySpell", &EnemyShielded::DeathBySpell);
}

namespace {
constexpr float kBarSeconds = 0.2f;
constexpr float kRemoveAfter = 5.0f;
}  // namespace

EnemyShielded::EnemyShielded() : anim_hit(engine::Animator::StringToHash("hit")) {}

void EnemyShielded::Awake() {
    if (auto* image = CustomSpellImage.get()) image->SetActive(useCustomSpell);
}

void EnemyShielded::Start() {
    healthSystem.currentHealth = healthSystem.totalHealth;
    if (auto* a = GetComponentInChildren<engine::Animator>()) animator = a->ref<engine::Animator>();
    if (auto* p = GetComponentInParent<platformManager>(true)) _platformManager = p->ref<platformManager>();
}

void EnemyShielded::Update() {
    if (debugReduceHealth) {
        // This is an ordinary immediate hit, so a raised shield absorbs it and the health stays as
        // it was.
        TakeDamge(healthSystem.damageRate);
        debugReduceHealth = false;
    }
}

bool EnemyShielded::shielded() const {
    auto* shield = objShield.get();
    // A missing shield object counts as unshielded, so callers can use objShield directly once
    // this returns true.
    return shield && shield->activeInScene();
}

void EnemyShielded::TakeDamge(float damageRate) {
    if (shielded()) {
        // The shield takes the whole hit whatever its size: with the shield up, a hit of 1000
        // costs no health.
        objShield->SetActive(false);
        if (auto* a = animator.get()) a->SetTrigger(anim_hit);
        return;
    }
    damage(damageRate);
}

engine::Routine EnemyShielded::TakeDamge(float damageRate, float delayDamage) {
    // Run by the caller's component: this enemy may be gone when the wait ends.
    auto self = ref<EnemyShielded>();
    co_await engine::Seconds{delayDamage};
    if (!self) co_return;
    // The shield is tested when the hit lands, not when it was sent.
    if (shielded()) {
        // Unlike the immediate hit, this one breaks the shield without playing the hit animation.
        objShield->SetActive(false);
        co_return;
    }
    damage(damageRate);
}

void EnemyShielded::damage(float damageRate) {
    // UpdateHealth reads the amount from the record, so it is stored first. It also becomes the
    // amount that debugReduceHealth applies next.
    healthSystem.damageRate = damageRate;
    healthSystem.UpdateHealth(
        sld_Power.get(),
        [self = ref<EnemyShielded>()] {
            // This can run when the bar tween ends, after the enemy has gone, so it goes through a
            // reference instead of a captured pointer.
            if (auto* e = self.get()) e->checkDeath();
        },
        kBarSeconds);
}

void EnemyShielded::checkDeath() {
    if (useCustomSpell) {
        LogInfo("you are using Custom Spell for this enemy");
        return;
    }
    // The test is strict: 20 health less two hits of 10 leaves 0 and the enemy stands, while a
    // third hit brings -10 and kills it.
    if (healthSystem.currentHealth < 0.0f) Death();
}

void EnemyShielded::DeathBySpell() {
    if (auto* image = CustomSpellImage.get()) image->SetActive(false);
    Death();
}

void EnemyShielded::Death() {
    // The removal is only scheduled, so the steps below still work on a live object and the
    // ragdoll has time to fall.
    engine().Destroy(object(), kRemoveAfter);
    if (auto* c = GetComponent<engine::Collider>()) c->setEnabled(false);
    // A running animator would go on posing the bones that the ragdoll is about to move.
    if (auto* a = animator.get()) a->setEnabled(false);
    if (auto* ragdoll = GetComponentInChildren<EnemyRagdoll>(true))
        ragdoll->activateRigidbody = true;
    else
        LogError("EnemyShielded: '" + object().name() + "' has no EnemyRagdoll to release");
    if (!_platformManager) {
        if (auto* p = GetComponentInParent<platformManager>(true)) _platformManager = p->ref<platformManager>();
    }
    if (auto* p = _platformManager.get())
        p->RemoveEnemies(object());
    else
        LogError("EnemyShielded: '" + object().name() + "' has no platform to report its death to");
    LogInfo("Enemy Deid");
}
