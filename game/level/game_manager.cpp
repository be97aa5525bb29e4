/*
 * Coordinates a level scene: its start on a tap, the move to another level, adverts, vibration,
 * sound and the daily reward panel. Awake publishes the instance that classes such as PageCoin and
 * StoreController use, and Start then wires the buttons. What must survive a scene load goes
 * through the preferences: pref_levelSave holds the level, and "tapToPlay" tells the next Start
 * whether to begin without a tap. The handlers that change scene therefore write these values
 * before they load it.
 */
#include "game/level/game_manager.h"

#include <charconv>
#include <regex>

#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/type_registry.h"
#include "engine/haptics/haptics.h"
#include "engine/ui/button.h"
#include "game/platform/daily_reward.h"
#include "game/services/sdk_manager.h"

void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
    t.field("levelManager", &GameManager::levelManager)
        .field("player", &GameManager::player)
        .field("btn_tapToPlay", &GameManager::btn_tapToPlay)
        .field("gamePlayerUI", &GameManager::gamePlayerUI)
        .field("gameUI", &GameManager::gameUI)
        .field("btnHome", &GameManager::btnHome)
        .field("OnTapActivateObject", &GameManager::OnTapActivateObject)
        .field("OnTapDeActivateObject", &GameManager::OnTapDeActivateObject)
        .field("GameWin", &GameManager::GameWin)
        .field("btnNext", &GameManager::btnNext)
        .field("btnMainMenu", &GameManager::btnMainMenu)
        .field("LevelPaused", &GameManager::LevelPaused)
        .field("LevelStarted", &GameManager::LevelStarted)
        .field("LevelFailed", &GameManager::LevelFailed)
        .field("LevelComplete", &GameManager::LevelComplete)
        .field("vibrationAmplify", &GameManager::vibrationAmplify)
        .field("vibrationSeconds", &GameManager::vibrationSeconds)
        .field("book", &GameManager::book)
        .field("fx", &GameManager::fx)
        .op("TapToPlay", &GameManager::TapToPlay)
        .op("LevelCompleteEvent", &GameManager::LevelCompleteEvent)
        .op("ShowBanner", &GameManager::ShowBanner)
        .op("ShowInters", &GameManager::ShowInters)
        .op("ShowInters_GameEnd", &GameManager::ShowInters_GameEnd)
        .op("ShowBigNative", &GameManager::ShowBigNative)
        .op("HideBigNative", &GameManager::HideBigNative)
        .op("VibrateMobile", &GameManager::VibrateMobile)
        .op("VibrateMobileOff", &GameManager::VibrateMobileOff)
        .op("VibrateMobileOn", &GameManager::VibrateMobileOn)
        .op("MusicOn", &GameManager::MusicOn)
        .op("MusicOff", &GameManager::MusicOff)
        .op("ShowDailyReward", &GameManager::ShowDailyReward);
}

engine::Ref<GameManager> GameManager::instance;
bool GameManager::once = false;
engine::Event<> GameManager::OnLevelComplete;

namespace {
constexpr const char* kTapToPlay = "tapToPlay";
constexpr int kLevels = 20;

VelaSDK::SDKManager& facade(engine::Engine& e) { return VelaSDK::SDKManager::Instance(e); }
}  // namespace

void GameManager::ResetStatics() {
    instance.reset();
    once = false;
    OnLevelComplete.clear();
}

// Reads the first run of digits and ignores the rest: "Level 12" gives 12 and "Level 3 v2" gives
// 3. A name without digits, or a number too large for int, returns false and leaves the output
// unchanged.
bool GameManager::LevelNumberOf(const std::string& sceneName, int& number) {
    static const std::regex digits("[0-9]+");
    std::smatch m;
    if (!std::regex_search(sceneName, m, digits)) return false;
    const std::string run = m.str();
    auto r = std::from_chars(run.data(), run.data() + run.size(), number);
    return r.ec == std::errc() && r.ptr == run.data() + run.size();
}

bool GameManager::levelNumber(int& n) {
    const std::string& name = engine().activeSceneName();
    if (LevelNumberOf(name, n)) return true;
    LogError("GameManager: the scene name \"" + name + "\" holds no level number");
    return false;
}

// Empty references and those whose object is gone are skipped.
void GameManager::setAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (auto* obj = o.get()) obj->SetActive(active);
}

void GameManager::Awake() { instance = ref<GameManager>(); }

void GameManager::Start() {
    // The waiting state is set first; when the saved mark is 1, the block below reverses both
    // lists and the level starts without a tap.
    setAll(OnTapActivateObject, false);
    setAll(OnTapDeActivateObject, true);
    if (auto* b = btn_tapToPlay.get()) (void)b->onClick.AddListener([this] { OnTapToPlay(); });
    if (auto* b = btnNext.get()) (void)b->onClick.AddListener([this] { OnNext(); });
    if (auto* b = btnMainMenu.get()) (void)b->onClick.AddListener([this] { OnMainMenu(); });
    if (auto* b = btnHome.get()) (void)b->onClick.AddListener([this] { OnHome(); });
    if (engine().prefs().GetInt(kTapToPlay, 0) == 1) {
        LevelStarted = true;
        setAll(OnTapActivateObject, true);
        setAll(OnTapDeActivateObject, false);
        ShowBanner();
    }
    // A tagged object replaces the reference already held in the field; when none is found, that
    // reference stays.
    if (auto* b = engine().FindWithTag("Book")) book = b->ref();
    if (auto* f = engine().FindWithTag("FX")) fx = f->ref();
    DefaultAnalyticeLevelStart();
    ShowBanner();
    // Passing true includes inactive objects, so a hidden panel is found as well.
    if (auto* daily = engine().FindFirst<DailyReward>(true)) {
        dailyRewardToken_ = daily->OnClosed.subscribe([this] { OnDailyRewardClosed(); });
        dailyRewardSubscribed_ = true;
    }
}

void GameManager::OnDisable() {
    if (!dailyRewardSubscribed_) return;
    // The panel is looked up again because it may have been destroyed before this manager; then
    // there is nothing to unsubscribe from and just the flag is cleared.
    if (auto* daily = engine().FindFirst<DailyReward>(true)) daily->OnClosed.unsubscribe(dailyRewardToken_);
    dailyRewardSubscribed_ = false;
}

void GameManager::OnTapToPlay() {
    setAll(OnTapActivateObject, true);
    setAll(OnTapDeActivateObject, false);
    TapToPlay();
}

// Leaves the two object lists alone. OnTapToPlay switches them before it calls this, whereas the
// registered operation starts the level without that step.
void GameManager::TapToPlay() {
    // The mark outlasts the scene. OnNext keeps it, so the following level starts by itself, while
    // OnMainMenu and OnHome delete it.
    engine().prefs().SetInt(kTapToPlay, 1);
    if (auto* b = btn_tapToPlay.get()) b->object().SetActive(false);
    LevelStarted = true;
    ShowBanner();
}

void GameManager::LevelCompleteEvent() {
    if (!OnLevelComplete.empty()) OnLevelComplete.raise();
}

void GameManager::OnNext() {
    // Hiding the big native advert must not keep the player from the next level.
    try {
        HideBigNative();
    } catch (const std::exception& e) {
        LogError(std::string("GameManager: hiding the big native advert failed: ") + e.what());
    }
    int n = 0;
    // Without a level number there is no next level to work out, so the player stays in this
    // scene.
    if (!levelNumber(n)) return;
    btnNextLevel(n);
}

void GameManager::btnNextLevel(int level) {
    int n = level + 1;
    // Wraps round after the last level: 19 leads to 20, but 20 gives 21, which reaches kLevels + 1
    // and becomes 1.
    if (n >= kLevels + 1) n = 1;
    engine().prefs().SetInt(pref_levelSave, n);
    engine().LoadScene("Level " + std::to_string(n));
}

// Advances a level just as OnNext does, with the same wrap from 20 to 1, but deletes the start
// mark so that the new level waits for a tap.
void GameManager::OnMainMenu() {
    int n = 0;
    if (!levelNumber(n)) return;
    n = n + 1;
    if (n >= kLevels + 1) n = 1;
    engine().prefs().SetInt(pref_levelSave, n);
    Reset_Pref_TapToPlayer();
    engine().LoadScene("Level " + std::to_string(n));
}

void GameManager::OnHome() {
    VibrateMobile();
    int n = 0;
    if (!levelNumber(n)) return;
    // Home does not advance: on level 7 the saved value is 7. The same scene is then loaded again
    // and, with the mark deleted, waits for a tap.
    engine().prefs().SetInt(pref_levelSave, n <= kLevels ? n : 1);
    Reset_Pref_TapToPlayer();
    engine().LoadScene(engine().activeSceneName());
}

void GameManager::Reset_Pref_TapToPlayer() {
    if (engine().prefs().HasKey(kTapToPlay)) engine().prefs().DeleteKey(kTapToPlay);
}

void GameManager::ShowBanner() { facade(engine()).ShowBanner("0"); }

void GameManager::ShowInters() {
    // The facade outlives the level: its listeners hold this manager weakly, so a report that
    // arrives after the scene is gone does nothing.
    const VelaSDK::Action close = VelaSDK::actionOn(*this, &GameManager::OnIntersititalClose);
    VelaSDK::AdStatusActions actions;
    // One handler serves a closed advert as well as one that failed to load or show, so the big
    // native advert follows in each case.
    actions.onLoadFailed = close;
    actions.onAdShowFailed = close;
    actions.OnAdClosed = close;
    facade(engine()).ShowInters(close, actions);
}

void GameManager::ShowInters_GameEnd() {
    // Passes no callbacks, unlike ShowInters; the big native advert is requested at once instead
    // of half a second after the interstitial ends.
    facade(engine()).ShowInters();
    ShowBigNative();
}

void GameManager::ShowBigNative() { facade(engine()).ShowBigNative(); }

void GameManager::HideBigNative() { facade(engine()).HidenBigNative(); }

void GameManager::OnIntersititalClose() {
    // The same handler is passed to the facade several times, so more than one report may arrive.
    // While a call is pending, further reports add none. The string has to match the operation
    // registered in describe.
    if (!IsInvoking("ShowBigNative")) Invoke("ShowBigNative", 0.5f);
}

void GameManager::VibrateMobile() {
    // A missing setting reads as 1, so vibration is on until VibrateMobileOff stores 0.
    if (engine().prefs().GetInt("VibrationM", 1) == 0) return;
    if (auto* h = engine().service<engine::haptics::Haptics>()) h->Vibrate(vibrationAmplify, 0.0f, vibrationSeconds);
    LogInfo("Phone is Vibrated");
}

void GameManager::VibrateMobileOff() {
    engine().prefs().SetInt("VibrationM", 0);
    LogInfo("Phone is Vibration Off");
}

void GameManager::VibrateMobileOn() {
    engine().prefs().SetInt("VibrationM", 1);
    LogInfo("Phone is Vibration On");
}

void GameManager::MusicOn() {
    engine().prefs().SetInt("MusicM", 1);
    // The volume is set on the audio listener, not on a music source, so the switch affects
    // whatever is heard through that listener.
    engine::AudioListener::setVolume(engine(), 1.0f);
    LogInfo("Phone is Music On");
}

void GameManager::MusicOff() {
    engine().prefs().SetInt("MusicM", 0);
    engine::AudioListener::setVolume(engine(), 0.0f);
    LogInfo("Phone is Music Off");
}

void GameManager::ShowDailyReward() {
    auto* daily = engine().FindFirst<DailyReward>(true);
    if (!daily) {
        LogError("GameManager: no daily reward panel in this scene");
        return;
    }
    // The flag is static and survives scene loads, so the timer is re-initialised at the first
    // showing and left alone at later ones until ResetStatics clears the flag.
    if (!once) {
        daily->ReinitializeTimer();
        once = true;
    }
    daily->ShowPanel();
    // Set after ShowPanel, so these two calls have the last word on both controls.
    daily->SetClaimExtensionVisible(false);
    daily->SetCloseVisible(true);
    ShowInters();
}

// Reached through the subscription made in Start, so it serves the panel that was found then.
void GameManager::OnDailyRewardClosed() { ShowBanner(); }
