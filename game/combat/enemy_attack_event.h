#pragma once
// The relay on an enemy's animated model: the attack (or shoot) animation calls Attack() at its
// moment of impact, and the relay passes it to the enemy above the model.

#include "engine/core/engine.h"

class EnemyAttackEvent : public engine::Component {
public:
    static void describe(engine::TypeBuilder<EnemyAttackEvent>& t);

    void Attack();
};
