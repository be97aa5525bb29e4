#pragma once
// Lowers or raises the damage screen's health by 10; for designer-bound controls (buttons).

#include "engine/core/engine.h"

class ScreenDamage;

class TriggerHealth : public engine::Component {
public:
    static void describe(engine::TypeBuilder<TriggerHealth>& t);

    static constexpr float kStep = 10.0f;

    void DecreaseHealth();
    void IncreaseHealth();

    void Start() override;

private:
    [[nodiscard]] ScreenDamage* screen();
    engine::Ref<ScreenDamage> script;  // the damage screen on this object
};
