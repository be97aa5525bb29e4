#pragma once
// A light enemy that falls as a ragdoll at the first immediate hit. Its collider, animation
// controller and ragdoll sit on its own object. It never reports itself to its platform.

#include "engine/core/engine.h"
#include "game/combat/enemy_contracts.h"

class EnemyCustom : public engine::Component, public IEnemy {
public:
    static void describe(engine::TypeBuilder<EnemyCustom>& t);

    // Falls: collider and animation off, ragdoll released. The damage is ignored.
    void TakeDamge(float damageRate) override;
    // Waits one frame's end and does nothing: the delayed hit leaves this kind standing.
    [[nodiscard]] engine::Routine TakeDamge(float damageRate, float delayDamage) override;
    void Attack() override {}
};
