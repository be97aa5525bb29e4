#pragma once
// A health bar drawn in the world, for combatants whose bar is a slider with no screen of its own
// (the enemies'). Each frame its object's x scale follows the slider's fill fraction, shrinking
// towards its left end, and its mesh takes the colour of the slider's fill image.

#include "engine/core/engine.h"

namespace engine::ui {
class Slider;
}

class HealthBarView : public engine::Component {
public:
    static void describe(engine::TypeBuilder<HealthBarView>& t);

    engine::Ref<engine::ui::Slider> bar;
    float width = 1.0f;  // x scale of the full bar, in its parent's units

    void Start() override;
    void LateUpdate() override;

private:
    float restX_ = 0.0f;  // the bar's centre when full
};
