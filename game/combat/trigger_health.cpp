/*
 * Turns a button press into a step on the ScreenDamage found at Start: each operation reads its
 * health, moves it by kStep and writes it back.
 */
#include "game/combat/trigger_health.h"

#include "engine/core/type_registry.h"
#include "game/combat/screen_damage.h"

void TriggerHealth::describe(engine::TypeBuilder<TriggerHealth>& t) {
    t.field("script", &TriggerHealth::script)
        .op("DecreaseHealth", &TriggerHealth::DecreaseHealth)
        .op("IncreaseHealth", &TriggerHealth::IncreaseHealth);
}

void TriggerHealth::Start() {
    if (auto* s = GetComponent<ScreenDamage>()) script = s->ref<ScreenDamage>();
}

ScreenDamage* TriggerHealth::screen() {
    auto* s = script.get();
    if (!s) LogError("TriggerHealth: '" + object().name() + "' has no damage screen");
    return s;
}

// No limits are needed here, because the setter applies them: 5 less 10 is stored as 0, and 95
// plus 10 as 100.
void TriggerHealth::DecreaseHealth() {
    if (auto* s = screen()) s->CurrentHealth(s->CurrentHealth() - kStep);
}

void TriggerHealth::IncreaseHealth() {
    if (auto* s = screen()) s->CurrentHealth(s->CurrentHealth() + kStep);
}
