#pragma once
// An enemy that stands behind a shield and never attacks. The first hit that lands while the
// shield is up only breaks it; later hits damage as usual. It dies into its ragdoll, reports itself
// to its platform and removes itself 5 s later; as a custom-spell enemy only its figure kills it.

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

class EnemyShielded : public engine::Component, public IEnemy, public IEnemyCustom {
public:
    static void describe(engine::TypeBuilder<EnemyShielded>& t);
    EnemyShielded();

    bool debugReduceHealth = false;
    HealthSystem healthSystem;
    // The enemy is shielded while this object is active in the scene.
    engine::Ref<engine::SceneObject> objShield;
    bool useCustomSpell = false;
    engine::Ref<engine::SceneObject> CustomSpellImage;
    engine::Ref<engine::ui::Slider> sld_Power;

    void TakeDamge(float damageRate) override;
    [[nodiscard]] engine::Routine TakeDamge(float damageRate, float delayDamage) override;
    void Attack() override {}
    [[nodiscard]] bool isUseCustom() const override { return useCustomSpell; }
    void DeathBySpell() override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    [[nodiscard]] bool shielded() const;
    void damage(float damageRate);
    void checkDeath();
    void Death();

    engine::Ref<platformManager> _platformManager;
    engine::Ref<engine::Animator> animator;
    int32_t anim_hit = 0;
};
