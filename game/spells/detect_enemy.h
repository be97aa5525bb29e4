#pragma once
// The collision behaviour of a spell projectile: at each contact it removes the projectile its
// module launched last and creates the module's impact effect at the contact point.

#include "engine/core/engine.h"
#include "game/spells/vfx_core.h"

class DetectEnemy : public engine::Component {
public:
    static void describe(engine::TypeBuilder<DetectEnemy>& t);

    // The module that launched this projectile; set by the shooter right after creating it.
    engine::Ref<ISpell> core;

    void OnCollisionEnter(const engine::Collision& collision) override;
};
