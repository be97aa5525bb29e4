/*
 * Subtracts damage from a health record at once and lets a slider catch up through a tween. Each
 * tween step sets the bar's value and colour, and the end of the tween calls the caller back. The
 * steps hold references and a weak handle, because the bar, its image or the record may go while
 * the tween runs.
 */
#include "game/combat/health_system.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

void HealthSystem::describe(engine::FieldList<HealthSystem>& f) {
    f.field("totalHealth", &HealthSystem::totalHealth)
        .field("currentHealth", &HealthSystem::currentHealth)
        .field("damageRate", &HealthSystem::damageRate);
}

namespace {
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
}  // namespace

engine::ui::Image* HealthSystem::FillImageOf(const engine::ui::Slider& bar) {
    // A "Fill Area" child without an image means no colouring: the other path is not tried.
    engine::SceneObject* area = bar.object().child("Fill Area");
    if (!area) area = bar.object().child("Background/Fill Area");
    return area ? area->GetComponentInChildren<engine::ui::Image>(true) : nullptr;
}

void HealthSystem::UpdateHealth() { currentHealth -= damageRate; }

void HealthSystem::UpdateHealth(engine::ui::Slider* sld_Power, std::function<void()> OnComplete, float speed) {
    // The result is not clamped: 5 less 10 gives -5, and the enemies' death tests look for a value
    // below zero.
    currentHealth -= damageRate;
    auto* tweens = sld_Power ? engine::TweenService::of(sld_Power->engine()) : nullptr;
    if (!tweens) {
        // With nothing to animate, the callback runs inside this call, so a caller's death
        // handling may finish before UpdateHealth returns.
        if (OnComplete) OnComplete();
        return;
    }
    engine::Ref<engine::ui::Slider> bar = sld_Power->ref<engine::ui::Slider>();
    engine::Ref<engine::ui::Image> fill;
    if (auto* image = FillImageOf(*sld_Power)) fill = image->ref<engine::ui::Image>();
    std::weak_ptr<const HealthSystem*> record = alive_;
    auto onValue = [bar, fill, record](float v) {
        if (auto* b = bar.get()) b->setValue(v);
        auto* image = fill.get();
        auto alive = record.lock();
        // Once the record is gone the bar still moves, but its colour stays as it was.
        if (!image || !alive) return;
        // The final health decides the colour, so it is right from the first update.
        const float health = (*alive)->currentHealth;
        // The limits are points, not shares of totalHealth: 9 is red, 10 and 49 are yellow, and
        // from 50 up the image keeps the colour it has.
        if (health < 10.0f)
            image->color = kRed;
        else if (health < 50.0f)
            image->color = kYellow;
    };
    // Starts from the value the slider shows now, which during an earlier tween may differ from
    // the health before this hit.
    tweens->Value(sld_Power->value(), currentHealth, speed, onValue)
        .SetLink(sld_Power->object())
        .OnComplete([done = std::move(OnComplete)] {
            if (done) done();
        });
}
