#pragma once
// The health record of a combatant: a plain value embedded in its owner (never a component, never
// shared). A hit subtracts at once; the health bar then moves to the new health over a short tween,
// its fill turning yellow below 50 and red below 10, and the owner's completion action (its death
// check) runs when the tween ends.

#include <functional>
#include <memory>

#include "engine/core/field_codec.h"
#include "engine/core/handle.h"

namespace engine::ui {
class Slider;
class Image;
}  // namespace engine::ui

class HealthSystem {
public:
    static void describe(engine::FieldList<HealthSystem>& f);

    float totalHealth = 0.0f;
    float currentHealth = 0.0f;
    // The damage the next UpdateHealth subtracts; owners set it to the hit's damage first.
    float damageRate = 10.0f;

    HealthSystem() = default;
    // A copy is a new record: tweens started on the original keep following the original.
    HealthSystem(const HealthSystem& o)
        : totalHealth(o.totalHealth), currentHealth(o.currentHealth), damageRate(o.damageRate) {}
    HealthSystem& operator=(const HealthSystem& o) {
        totalHealth = o.totalHealth;
        currentHealth = o.currentHealth;
        damageRate = o.damageRate;
        return *this;
    }

    // Subtracts damageRate, then tweens the bar from its value to the new health over `speed`
    // seconds and runs OnComplete at the end. Without a bar (or a tween service) OnComplete runs at
    // once, so the owner's death check is never lost.
    void UpdateHealth(engine::ui::Slider* sld_Power, std::function<void()> OnComplete, float speed);
    // Subtracts damageRate and does nothing else.
    void UpdateHealth();

    // The bar's fill image: the first image under its child "Fill Area" (that child included), or,
    // without such a child, under "Background/Fill Area"; nullptr when there is none.
    [[nodiscard]] static engine::ui::Image* FillImageOf(const engine::ui::Slider& bar);

private:
    // Expires with this record, so a tween outliving its owner stops reading it.
    std::shared_ptr<const HealthSystem*> alive_ = std::make_shared<const HealthSystem*>(this);
};
