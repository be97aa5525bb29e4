#pragma once
// The walking enemy. It stands on its platform until the level has started and the player has come
// within 18 units, walks up over the navigation area to 8 units, and then attacks every 3 s (plus
// the attack animation's time to impact) for 10 health each. Spells damage it through IEnemy; below
// zero health it goes limp as a ragdoll, reports itself to its platform and is removed 5 s later.
// As a custom-spell enemy only its figure kills it.

#include <cstdint>

#include "engine/core/engine.h"
#include "game/combat/enemy_contracts.h"
#include "game/combat/health_system.h"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine
namespace engine::ui {
class Slider;
}
class platformManager;
class GameManager;

class Enemy : public engine::Component, public IEnemy, public IEnemyCustom {
public:
    static void describe(engine::TypeBuilder<Enemy>& t);
    Enemy();

    static constexpr float kWakeDistance = 18.0f;
    static constexpr float kAttackDistance = 8.0f;
    static constexpr float kPlayerDamage = 10.0f;
    static constexpr float kReAttackSeconds = 3.0f;

    bool debugReduceHealth = false;
    bool debugMoveToPlayer = false;
    HealthSystem healthSystem;
    bool useCustomSpell = false;
    engine::Ref<engine::SceneObject> CustomSpellImage;
    engine::Ref<engine::ui::Slider> sld_Power;
    float RemaingPlayerdistance = 1000.0f;

    void TakeDamge(float damageRate) override;
    [[nodiscard]] engine::Routine TakeDamge(float damageRate, float delayDamage) override;
    void Attack() override;
    [[nodiscard]] bool isUseCustom() const override { return useCustomSpell; }
    void DeathBySpell() override;
    void MoveTowardsPlayer();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Approach();
    void ReAttack();
    engine::Routine CheckForLevelFailed();
    // Left unstarted: after a revive the attack cycle, which never stopped, goes on by itself.
    engine::Routine CheckForLevelRevive();
    void startFailureWatch() { StartRoutine(CheckForLevelFailed()); }
    void startReviveWatch() { StartRoutine(CheckForLevelRevive()); }
    void trigger(int32_t id);
    void measure();
    void checkDeath();
    void Death();

    engine::Ref<platformManager> _platformManager;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::NavAgent> agent;
    engine::Ref<engine::Animator> animator;
    int32_t anim_hit = 0;
    int32_t anim_walk = 0;
    int32_t anim_idle = 0;
    int32_t anim_attack = 0;
};
