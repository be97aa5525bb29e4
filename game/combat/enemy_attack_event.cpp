#include "game/combat/enemy_attack_event.h"

#include "engine/core/type_registry.h"
#include "game/combat/enemy_contracts.h"

void EnemyAttackEvent::describe(engine::TypeBuilder<EnemyAttackEvent>& t) { t.op("Attack", &EnemyAttackEvent::Attack); }

void EnemyAttackEvent::Attack() {
    LogInfo("Shooted By Enemy");
    // The model's own object first, then the nearest ancestor that is an enemy.
    if (auto* enemy = GetComponentInParent<IEnemy>(true))
        enemy->Attack();
    else
        LogError("EnemyAttackEvent: '" + object().name() + "' has no enemy above it");
}
