#pragma once
// A trap that springs to its figure: both jaws snap shut once, its figure sign goes and its
// collider stops barring the way.

#include "game/level/custom_obsticle.h"

class TrapObsticle;

class Trap : public CustomObsticleBase {
public:
    static void describe(engine::TypeBuilder<Trap>& t);

    engine::Ref<TrapObsticle> rightTrap;
    engine::Ref<TrapObsticle> leftTrap;
    engine::Ref<engine::SceneObject> partternImage;

    void SpellCompleted(std::string gestureID) override;

protected:
    [[nodiscard]] const char* kindName() const override { return "Trap"; }
};
