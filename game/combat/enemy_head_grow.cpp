/*
 * Both kinds of hit end in grow, which starts a scale tween on the head bone. They differ in
 * target and length, and the delayed one waits first; the damage amount is not used.
 */
#include "game/combat/enemy_head_grow.h"

#include "engine/core/type_registry.h"
#include "engine/tween/tween_service.h"

void EnemyHeadGrow::describe(engine::TypeBuilder<EnemyHeadGrow>& t) {
    t.field("HeadBone", &EnemyHeadGrow::HeadBone).op("Attack", &EnemyHeadGrow::Attack);
}

void EnemyHeadGrow::grow(float scale, float seconds) {
    auto* head = HeadBone.get();
    if (!head) {
        LogError("EnemyHeadGrow: '" + object().name() + "' has no HeadBone to grow");
        return;
    }
    // The target does not depend on the current scale: a second immediate hit asks for 3 again,
    // not for 9.
    if (auto* tweens = engine::TweenService::of(engine()))
        (void)tweens->Scale(head->transform(), glm::vec3(scale), seconds).SetEase(engine::Ease::OutBounce);
}

void EnemyHeadGrow::TakeDamge(float) { grow(kHitScale, kHitSeconds); }

engine::Routine EnemyHeadGrow::TakeDamge(float, float delayDamage) {
    // Run by the caller's component: this enemy may be gone when the wait ends.
    auto self = ref<EnemyHeadGrow>();
    co_await engine::Seconds{delayDamage};
    if (self) grow(kDelayedHitScale, kDelayedHitSeconds);
}
