/*
 * Drives one jaw with tweens and hurts enemies that touch it. CloseTrap slides the jaw to
 * minClose, the tween's completion schedules ResetTrap, and that slides it back to maxOpen: 0.4 +
 * 0.15 + 0.8 = 1.35 s for a full cycle. Damage does not depend on the cycle, so contact with an
 * open or opening jaw counts too.
 */
#include "game/level/trap_obsticle.h"

#include "engine/core/type_registry.h"
#include "engine/physics/collision.h"
#include "engine/tween/tween_service.h"
#include "game/combat/enemy_contracts.h"

void TrapObsticle::describe(engine::TypeBuilder<TrapObsticle>& t) {
    t.field("debugCloseObs", &TrapObsticle::debugCloseObs)
        .field("minClose", &TrapObsticle::minClose)
        .field("maxOpen", &TrapObsticle::maxOpen)
        .op("CloseTrap", &TrapObsticle::CloseTrap)
        .op("ResetTrap", &TrapObsticle::ResetTrap);
}

namespace {
constexpr float kCloseSeconds = 0.4f;
constexpr float kShutSeconds = 0.15f;
constexpr float kOpenSeconds = 0.8f;
constexpr float kJawDamage = 102.0f;
}  // namespace

void TrapObsticle::CloseTrap() {
    auto* tweens = engine::TweenService::of(engine());
    if (!tweens) return;
    tweens->LocalMoveX(transform(), minClose, kCloseSeconds).OnComplete([self = ref<TrapObsticle>()] {
        // The handle covers a jaw destroyed while the tween runs. The string is the name under
        // which describe registers the method.
        if (auto* jaw = self.get()) jaw->Invoke("ResetTrap", kShutSeconds);
    });
}

void TrapObsticle::ResetTrap() {
    if (auto* tweens = engine::TweenService::of(engine())) (void)tweens->LocalMoveX(transform(), maxOpen, kOpenSeconds);
}

void TrapObsticle::Update() {
    if (debugCloseObs) {
        CloseTrap();
        // Cleared after the call, so setting the switch closes the jaw once, not on every frame.
        debugCloseObs = false;
    }
}

void TrapObsticle::OnCollisionEnter(const engine::Collision& collision) {
    auto* other = collision.object;
    if (!other || other->layer() != engine().layers().index("Enemy")) return;
    if (auto* enemy = other->GetComponent<IEnemy>()) enemy->TakeDamge(kJawDamage);
}
