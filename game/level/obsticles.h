#pragma once
// A physics-pushed obstacle: the move spell (or the designer switch) knocks it away with a random
// impulse; it reports itself to its platform when pushed and when it falls out of the level.

#include "engine/core/engine.h"
#include "game/combat/health_system.h"

class platformManager;

class obsticles : public engine::Component {
public:
    static void describe(engine::TypeBuilder<obsticles>& t);

    bool applyDebugForce = false;
    HealthSystem system;  // the obstacle's health record; not read here

    void ApplyRandomForce();

    void Start() override;
    void Update() override;

private:
    engine::Ref<platformManager> _platformManager;
};
