#pragma once
// The shooting enemy. It stays where it stands and, from 2 s after the level start once the player
// is within 20 units, fires a projectile at the player every `fireRate` seconds of unpaused firing
// time: the "shoot" animation's release event reaches Attack() through the model's relay. It stops
// firing while the level is failed and starts again after each revive. It takes damage, shows its
// bar, may be a custom-spell enemy, and dies like the walking enemy.

#include <cstdint>

#include "engine/core/engine.h"
#include "game/combat/enemy_contracts.h"
#include "game/combat/health_system.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Slider;
}
class platformManager;
class GameManager;

class EnemyShooter : public engine::Component, public IEnemy, public IEnemyCustom {
public:
    static void describe(engine::TypeBuilder<EnemyShooter>& t);
    EnemyShooter();

    static constexpr float kWakeDistance = 20.0f;
    static constexpr float kWakeDelay = 2.0f;
    static constexpr float kProjectileImpulse = 55.0f;

    bool debugReduceHealth = false;
    bool debugShootProject = false;
    HealthSystem healthSystem;
    bool startFiring = false;
    float remainingDistance = 0.0f;
    float fireRate = 3.3f;
    engine::Ref<engine::SceneObject> point;       // the muzzle
    engine::Ref<engine::SceneObject> projectile;  // template with EnemyShooterProjectile and a trigger
    bool useCustomSpell = false;
    engine::Ref<engine::SceneObject> CustomSpellImage;
    engine::Ref<engine::ui::Slider> sld_Power;

    void TakeDamge(float damageRate) override;
    [[nodiscard]] engine::Routine TakeDamge(float damageRate, float delayDamage) override;
    void Attack() override { shootProjectile(); }
    [[nodiscard]] bool isUseCustom() const override { return useCustomSpell; }
    void DeathBySpell() override;
    void shootProjectile();

    [[nodiscard]] float timer() const { return shootTimer; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Firing();
    engine::Routine CheckForLevelFailed();
    engine::Routine CheckForLevelRevive();
    void startFailureWatch() { StartRoutine(CheckForLevelFailed()); }
    void startReviveWatch() { StartRoutine(CheckForLevelRevive()); }
    void trigger(int32_t id);
    void measure();
    void damage(float damageRate);
    void checkDeath();
    void Death();

    float shootTimer = 0.0f;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<platformManager> _platformManager;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Animator> animator;
    int32_t anim_hit = 0;
    int32_t anim_shoot = 0;
};

// On the shooting enemy's projectile: it hurts the player at each new contact and flies on, and
// ends on an obstacle.
class EnemyShooterProjectile : public engine::Component {
public:
    static void describe(engine::TypeBuilder<EnemyShooterProjectile>& t);

    static constexpr float kPlayerDamage = 10.0f;

    void OnTriggerEnter(engine::Collider& other) override;
};
