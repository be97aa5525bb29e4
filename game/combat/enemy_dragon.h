#pragma once
// A dragon that breathes fire for a second whenever its attack animation reaches its moment of
// impact; the attack starts from `Fire` or the space key. The first immediate hit plays its death
// and freezes it in its last pose 1.7 s later. It never reports itself to its platform.

#include <cstdint>

#include "engine/core/engine.h"
#include "game/combat/enemy_contracts.h"

namespace engine {
class Animator;
}

class EnemyDragon : public engine::Component, public IEnemy {
public:
    static void describe(engine::TypeBuilder<EnemyDragon>& t);
    EnemyDragon();

    static constexpr float kFlameSeconds = 1.0f;
    static constexpr float kFreezeAfter = 1.7f;

    bool Fire = false;
    engine::Ref<engine::SceneObject> Flame;

    void TakeDamge(float damageRate) override;
    // Waits one frame's end and does nothing: the delayed hit leaves the dragon untouched.
    [[nodiscard]] engine::Routine TakeDamge(float damageRate, float delayDamage) override;
    // From the attack animation's impact: the flame shows for a second.
    void Attack() override;

    void Start() override;
    void Update() override;

private:
    engine::Routine Breathe();
    void DisableAnimator();
    void trigger(int32_t id);

    int32_t anim_die = 0;
    int32_t anim_idle = 0;
    int32_t anim_attack = 0;
    engine::Ref<engine::Animator> animator;
};
