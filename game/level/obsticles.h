#pragma once
// A physics-pushed obstacle: the move spell (or the designer switch) knocks it away with a random
// impulse; it reports itself to its platform when pushed and when it falls out of the level.

#include "engine/core/engine.h"

class platformManager;
class HealthSystem;

class obsticles : public engine::Component {
public:
    static void describe(engine::TypeBuilder<obsticles>& t);

    bool applyDebugForce = false;
    engine::Ref<engine::Component> system;  // the obstacle's health record; not read here

    void ApplyRandomForce();

    void Start() override;
    void Update() override;

private:
    engine::Ref<platformManager> _platformManager;
};
