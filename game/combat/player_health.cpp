#include "game/combat/player_health.h"

#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/level/game_manager.h"
#include "game/spells/pattern_extension.h"
#include "game/spells/shoot_controller.h"

void playerHealth::describe(engine::TypeBuilder<playerHealth>& t) {
    t.field("stopApplyDamage", &playerHealth::stopApplyDamage)
        .field("debugReduceHealth", &playerHealth::debugReduceHealth)
        .field("debugRevive", &playerHealth::debugRevive)
        .field("healthSystem", &playerHealth::healthSystem)
        .field("sld_Power", &playerHealth::sld_Power)
        .field("GameOver", &playerHealth::GameOver)
        .field("DamageEffect", &playerHealth::DamageEffect)
        .field("btnRevive", &playerHealth::btnRevive)
        .field("btnRetry", &playerHealth::btnRetry)
        .field("animDamage", &playerHealth::animDamage)
        .field("manager", &playerHealth::manager)
        .op("StopDamaging", &playerHealth::StopDamaging)
        .op("ResumeDamaging", &playerHealth::ResumeDamaging)
        .op("Revive", &playerHealth::Revive)
        .op("ReloadScene", &playerHealth::ReloadScene)
        .op("checkDeath", &playerHealth::checkDeath);
}

namespace {
constexpr float kBarSeconds = 0.2f;
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const char* const kDamage = "Damage";
}  // namespace

void playerHealth::Start() {
    if (auto* effect = DamageEffect.get()) {
        if (auto* a = effect->GetComponent<engine::Animator>()) animDamage = a->ref<engine::Animator>();
    }
    healthSystem.currentHealth = healthSystem.totalHealth;
    // The buttons live on the panel, which may outlive the player.
    auto self = ref<playerHealth>();
    if (auto* b = btnRevive.get())
        (void)b->onClick.AddListener([self] {
            if (auto* p = self.get()) p->Revive();
        });
    if (auto* b = btnRetry.get())
        (void)b->onClick.AddListener([self] {
            if (auto* p = self.get()) p->ReloadScene();
        });
    manager = GameManager::instance;
    if (!manager) LogError("playerHealth: no game manager; the level cannot fail");
}

void playerHealth::Update() {
    if (debugReduceHealth) {
        TakeDamge(healthSystem.damageRate);
        debugReduceHealth = false;
    }
    if (debugRevive) {
        Revive();
        debugRevive = false;
    }
}

void playerHealth::TakeDamge(float damageRate) {
    auto* gm = GameManager::instance.get();
    if (gm && gm->LevelPaused) return;
    applyHit(damageRate);
    StartRoutine(DamageFlash());
}

engine::Routine playerHealth::TakeDamge(float damageRate, float delayDamage) {
    // Run by the caller's component: the player may be gone when the wait ends.
    auto self = ref<playerHealth>();
    co_await engine::Seconds{delayDamage};
    if (!self || stopApplyDamage) co_return;
    applyHit(damageRate);
}

void playerHealth::applyHit(float damageRate) {
    healthSystem.damageRate = damageRate;
    healthSystem.UpdateHealth(
        sld_Power.get(),
        [self = ref<playerHealth>()] {
            if (auto* p = self.get()) p->checkDeath();
        },
        kBarSeconds);
}

engine::Routine playerHealth::DamageFlash() {
    // Each hit runs its own flash: a later hit's flash is switched off again by the earlier one's end.
    if (auto* a = animDamage.get()) a->SetBool(kDamage, true);
    co_await engine::Seconds{kFlashSeconds};
    if (auto* a = animDamage.get()) a->SetBool(kDamage, false);
}

void playerHealth::setCasting(bool on) {
    // The shooter and the selector sit on the player, or (the selector) on its hands below it.
    if (auto* s = GetComponentInChildren<shootController>(true)) s->setEnabled(on);
    if (auto* s = GetComponentInChildren<PatternExtension>(true)) s->setEnabled(on);
}

void playerHealth::checkDeath() {
    if (healthSystem.currentHealth >= 0.0f) return;
    auto* gm = manager.get();
    // Enemies still strike while the game-over panel is up. Those hits lower the health further but
    // fail the level only once: showing the end-of-game advert and reporting the failure again on
    // every hit would spam the player and count one loss many times.
    if (gm && gm->LevelFailed) return;
    if (gm) gm->LevelFailed = true;
    if (auto* panel = GameOver.get()) panel->SetActive(true);
    setCasting(false);
    if (gm) {
        if (auto* ui = gm->gamePlayerUI.get()) ui->SetActive(false);
        if (auto* ui = gm->gameUI.get()) ui->SetActive(false);
    }
    LogInfo("Player Deid");
    if (gm) {
        gm->ShowInters_GameEnd();
        gm->DefaultAnalyticeLevelFailed();
    }
}

void playerHealth::Revive() {
    healthSystem.currentHealth = healthSystem.totalHealth;
    if (auto* bar = sld_Power.get()) {
        bar->setValue(kRevivedBarValue);
        if (auto* area = bar->object().child("Background/Fill Area")) {
            if (auto* fill = area->GetComponentInChildren<engine::ui::Image>(true)) fill->color = kGreen;
        } else {
            LogError("playerHealth: the health bar has no \"Background/Fill Area\" to turn green");
        }
    }
    auto* gm = manager.get();
    if (gm) gm->LevelFailed = false;
    if (auto* panel = GameOver.get()) panel->SetActive(false);
    if (gm) {
        if (auto* ui = gm->gamePlayerUI.get()) ui->SetActive(true);
        if (auto* ui = gm->gameUI.get()) ui->SetActive(true);
    }
    setCasting(true);
    LogInfo("Player Revive");
}

void playerHealth::ReloadScene() { (void)engine().LoadScene(engine().activeSceneIndex()); }
