/*
 * Opens and closes the settings panel and pauses play around it. Start applies the stored
 * switches, then connects the switches and buttons; from then on the button, the Escape key and
 * the close button all lead to BaseFunctionalityOfSetting or DeactivateObject. These two change
 * the same things in opposite directions: the fold, the pause, the walk flag, the hidden objects
 * and the close button. The activator flag decides which way the settings button goes.
 */
#include "game/ui/player_settings.h"

#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/path/path_follower.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/level/game_manager.h"
#include "game/services/ad_listeners.h"
#include "game/spells/pattern_extension.h"
#include "game/spells/shoot_controller.h"

void PlayerSettings::describe(engine::TypeBuilder<PlayerSettings>& t) {
    t.field("btnSetting", &PlayerSettings::btnSetting)
        .field("btnCloseSetting", &PlayerSettings::btnCloseSetting)
        .field("ContentSetting", &PlayerSettings::ContentSetting)
        .field("btnVibration", &PlayerSettings::btnVibration)
        .field("btnMusic", &PlayerSettings::btnMusic)
        .field("Objects", &PlayerSettings::Objects)
        .field("activator", &PlayerSettings::activator)
        .field("previousState", &PlayerSettings::previousState)
        .op("BaseFunctionalityOfSetting", &PlayerSettings::BaseFunctionalityOfSetting)
        .op("DeactivateObject", &PlayerSettings::DeactivateObject);
}

namespace {
constexpr const char* kWalk = "walk";

// Empty references in the list are skipped.
void setAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (auto* obj = o.get()) obj->SetActive(active);
}

void showButton(const engine::Ref<engine::ui::Button>& button, bool visible) {
    if (auto* b = button.get()) b->object().SetActive(visible);
}
}  // namespace

void PlayerSettings::Start() {
    btnVibration.Init();
    btnMusic.Init();
    GameManager* manager = GameManager::instance.get();
    if (!manager) LogError("PlayerSettings: no game manager in this scene; the switches store nothing");
    auto& prefs = engine().prefs();
    // A missing key reads as 1, so both switches start on and only a stored 0 needs applying. This
    // happens before the handlers below are subscribed, so nothing the switches raise here reaches
    // them.
    if (prefs.GetInt("VibrationM", 1) == 0) {
        if (manager) manager->VibrateMobileOff();
        btnVibration.baseFunctionalityOfToggler(false);
    }
    if (prefs.GetInt("MusicM", 1) == 0) {
        if (manager) manager->MusicOff();
        btnMusic.baseFunctionalityOfToggler(false);
    }
    // The manager is the scene's: the switch holds it weakly, like every action kept past a frame.
    (void)btnVibration.clickResult.subscribe([gm = GameManager::instance](const std::string& state) {
        // Only the exact text "On" switches on; any other state switches off.
        if (auto* m = gm.get()) state == "On" ? m->VibrateMobileOn() : m->VibrateMobileOff();
    });
    (void)btnMusic.clickResult.subscribe([gm = GameManager::instance](const std::string& state) {
        if (auto* m = gm.get()) state == "On" ? m->MusicOn() : m->MusicOff();
    });
    if (auto* b = btnSetting.get())
        (void)b->onClick.AddListener(VelaSDK::actionOn(*this, &PlayerSettings::BaseFunctionalityOfSetting));
    if (auto* b = btnCloseSetting.get())
        (void)b->onClick.AddListener(VelaSDK::actionOn(*this, &PlayerSettings::DeactivateObject));
}

void PlayerSettings::Update() {
    auto* input = engine().service<engine::input::Input>();
    if (input && input->keyWentDown(engine::input::Key::Escape)) BaseFunctionalityOfSetting();
}

engine::Animator* PlayerSettings::walkAnimator() const { return GetComponentInParent<engine::Animator>(true); }

// Each part is looked up anew and skipped if absent. Only the flag and these three components
// change; the game clock is left alone here, so the panel can still fold while the level is
// paused.
void PlayerSettings::setPaused(bool paused) {
    if (auto* m = GameManager::instance.get()) m->LevelPaused = paused;
    if (auto* f = engine().FindFirst<engine::PathFollower>(true)) f->setEnabled(!paused);
    if (auto* p = engine().FindFirst<PatternExtension>(true)) p->setEnabled(!paused);
    if (auto* s = engine().FindFirst<shootController>(true)) s->setEnabled(!paused);
}

void PlayerSettings::fold(float to, std::optional<engine::Ease> ease) {
    auto* content = ContentSetting.get();
    auto* tweens = engine::TweenService::of(engine());
    if (!content || !tweens) return;
    // The running fold is stopped first, otherwise two tweens would drive the same vertical scale
    // when the panel is reversed within 0.15 s. The new fold then carries on from the height
    // reached.
    fold_.Kill();
    fold_ = tweens->ScaleY(content->transform(), to, kFoldSeconds);
    if (ease) fold_.SetEase(*ease);
}

void PlayerSettings::BaseFunctionalityOfSetting() {
    // Turning back here while open also protects previousState: a second opening would read the
    // walk flag already forced to false and lose the value to restore.
    if (activator) {
        DeactivateObject();
        return;
    }
    activator = true;
    fold(1.0f, engine::Ease::OutBack);
    setPaused(true);
    if (auto* a = walkAnimator()) {
        // The state is read before it is cleared, so a player who was standing still does not
        // start walking when the panel closes.
        previousState = a->GetBool(kWalk);
        a->SetBool(kWalk, false);
    }
    setAll(Objects, false);
    showButton(btnCloseSetting, true);
}

// Undoes the opening step by step, with the service's default easing for the fold instead of
// OutBack.
void PlayerSettings::DeactivateObject() {
    activator = false;
    fold(0.0f, std::nullopt);
    setPaused(false);
    if (auto* a = walkAnimator()) a->SetBool(kWalk, previousState);
    // The in-play interface comes back only while the level is played: once it is won or lost, the
    // win or game-over panel stands in its place.
    const auto* manager = GameManager::instance.get();
    // If the panel was opened before the level started, LevelStarted is still false here and the
    // objects stay hidden; the same holds when there is no manager.
    if (manager && manager->LevelStarted && !manager->LevelComplete && !manager->LevelFailed) setAll(Objects, true);
    showButton(btnCloseSetting, false);
}
