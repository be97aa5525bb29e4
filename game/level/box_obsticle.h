/*
 * Supplies the kind name and the reaction to a figure; matching and platform reporting stay in the
 * base.
 */
#pragma once
// Boxes that vanish to their figure.

#include "game/level/custom_obsticle.h"

class BoxObsticle : public CustomObsticleBase {
public:
    static void describe(engine::TypeBuilder<BoxObsticle>& t);
    void SpellCompleted(std::string gestureID) override;

protected:
    [[nodiscard]] const char* kindName() const override { return "Boxes"; }
};
