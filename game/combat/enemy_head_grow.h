#pragma once
// An enemy whose head swells with a bounce at each hit: to three times its size at an immediate
// hit, to one and a half at a delayed one. Nothing shrinks it back; each hit tweens to its own
// target and no earlier tween is stopped. It never reports itself to its platform.

#include "engine/core/engine.h"
#include "game/combat/enemy_contracts.h"

class EnemyHeadGrow : public engine::Component, public IEnemy {
public:
    static void describe(engine::TypeBuilder<EnemyHeadGrow>& t);

    static constexpr float kHitScale = 3.0f, kHitSeconds = 2.0f;
    static constexpr float kDelayedHitScale = 1.5f, kDelayedHitSeconds = 1.0f;

    engine::Ref<engine::SceneObject> HeadBone;

    void TakeDamge(float damageRate) override;
    [[nodiscard]] engine::Routine TakeDamge(float damageRate, float delayDamage) override;
    void Attack() override {}

private:
    void grow(float scale, float seconds);
};
