/*
 * An immediate hit switches off the collider and animator found on this object, then raises the
 * flag that EnemyRagdoll's waiting routine polls, so the fall itself starts there. The delayed hit
 * changes no state.
 */
#include "game/combat/enemy_custom.h"

#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "game/combat/enemy_ragdoll.h"

void EnemyCustom::describe(engine::TypeBuilder<EnemyCustom>& t) { t.op("Attack", &EnemyCustom::Attack); }

void EnemyCustom::TakeDamge(float) {
    if (auto* c = GetComponent<engine::Collider>()) c->setEnabled(false);
    if (auto* a = GetComponent<engine::Animator>()) a->setEnabled(false);
    if (auto* r = GetComponent<EnemyRagdoll>())
        r->activateRigidbody = true;
    else
        LogError("EnemyCustom: '" + object().name() + "' has no EnemyRagdoll of its own");
}

engine::Routine EnemyCustom::TakeDamge(float, float) { co_await engine::EndOfFrame{}; }
