#pragma once
// The two enemy contracts. Callers find them as the component that implements them on the object
// of the collider a ray or a contact reached, or on an entry of a platform's enemy list.

#include "engine/core/routine.h"

// What the shooter and the trap call to damage an enemy, and what its attack animation calls.
class IEnemy {
public:
    virtual ~IEnemy() = default;
    // Applies a hit of `damageRate` now.
    virtual void TakeDamge(float damageRate) = 0;
    // A routine that applies the hit after `delayDamage` seconds; the caller starts it as a routine
    // of its own component. It does nothing once the enemy is gone.
    [[nodiscard]] virtual engine::Routine TakeDamge(float damageRate, float delayDamage) = 0;
    // The enemy's attack lands.
    virtual void Attack() = 0;
};

// An enemy that only its own figure kills.
class IEnemyCustom {
public:
    virtual ~IEnemyCustom() = default;
    [[nodiscard]] virtual bool isUseCustom() const = 0;
    // Kills the enemy now, as the answer to its figure.
    virtual void DeathBySpell() = 0;
};
