#pragma once
// The player's health, on the object tagged "Player" beside the shooter and the spell selector. It
// takes the enemies' hits (none while the level is paused), flashes the damage effect at each one,
// and below zero health fails the level: the game-over panel comes up, casting and the in-game
// interface go off. The panel's revive button restores full health and the level goes on where it
// stopped; its retry button reloads the level.

#include "engine/core/engine.h"
#include "game/combat/health_system.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Slider;
class Button;
}  // namespace engine::ui
class GameManager;

class playerHealth : public engine::Component {
public:
    static void describe(engine::TypeBuilder<playerHealth>& t);

    static constexpr float kFlashSeconds = 0.3f;
    static constexpr float kRevivedBarValue = 100.0f;

    bool stopApplyDamage = false;
    bool debugReduceHealth = false;
    bool debugRevive = false;
    HealthSystem healthSystem;
    engine::Ref<engine::ui::Slider> sld_Power;
    engine::Ref<engine::SceneObject> GameOver;
    engine::Ref<engine::SceneObject> DamageEffect;
    engine::Ref<engine::ui::Button> btnRevive;
    engine::Ref<engine::ui::Button> btnRetry;

    // A hit now; dropped while the level is paused.
    void TakeDamge(float damageRate);
    // A hit after `delayDamage` seconds, run by the caller as its own routine; dropped while
    // stopApplyDamage is set when it lands. Neither the pause nor the flash apply to it.
    [[nodiscard]] engine::Routine TakeDamge(float damageRate, float delayDamage);
    void StopDamaging() { stopApplyDamage = true; }
    void ResumeDamaging() { stopApplyDamage = false; }

    void Start() override;
    void Update() override;

private:
    void Revive();
    void ReloadScene();
    void checkDeath();
    void applyHit(float damageRate);
    engine::Routine DamageFlash();
    void setCasting(bool on);

    engine::Ref<engine::Animator> animDamage;
    engine::Ref<GameManager> manager;
};
