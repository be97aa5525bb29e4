#pragma once
// The game manager of one level: the level flags, the tap-to-play gate, the next / main-menu /
// home buttons and the level numbering, and the hooks through which the game reaches haptics,
// the audio volume, the daily reward panel and the advertising of the services facade.

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine::ui {
class Button;
}

class GameManager : public engine::Component {
public:
    static void describe(engine::TypeBuilder<GameManager>& t);

    static constexpr const char* pref_levelSave = "saveLeveL";

    engine::Ref<engine::SceneObject> levelManager;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::ui::Button> btn_tapToPlay;
    engine::Ref<engine::SceneObject> gamePlayerUI;
    engine::Ref<engine::SceneObject> gameUI;
    engine::Ref<engine::ui::Button> btnHome;
    std::vector<engine::Ref<engine::SceneObject>> OnTapActivateObject;
    std::vector<engine::Ref<engine::SceneObject>> OnTapDeActivateObject;
    engine::Ref<engine::SceneObject> GameWin;
    engine::Ref<engine::ui::Button> btnNext;
    engine::Ref<engine::ui::Button> btnMainMenu;
    bool LevelPaused = false;
    bool LevelStarted = false;
    bool LevelFailed = false;
    bool LevelComplete = false;
    float vibrationAmplify = 0.5f;
    float vibrationSeconds = 0.2f;
    engine::Ref<engine::SceneObject> book;
    engine::Ref<engine::SceneObject> fx;

    // The game manager of the running level; the next scene's manager replaces it.
    static engine::Ref<GameManager> instance;
    static bool once;
    static engine::Event<> OnLevelComplete;
    // Clears the process-wide state (tests).
    static void ResetStatics();

    void TapToPlay();
    void LevelCompleteEvent();
    void ShowBanner();
    void ShowInters();
    void ShowInters_GameEnd();
    void ShowBigNative();
    void HideBigNative();
    void VibrateMobile();
    void VibrateMobileOff();
    void VibrateMobileOn();
    void MusicOn();
    void MusicOff();
    void ShowDailyReward();
    void DefaultAnalyticeLevelStart() {}
    void DefaultAnalyticeLevelComplete() {}
    void DefaultAnalyticeLevelFailed() {}
    void DefaultAnalyticeGameplay() {}

    // The first run of decimal digits in a scene name, or nothing.
    static bool LevelNumberOf(const std::string& sceneName, int& number);

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void btnNextLevel(int levelNumber);
    void Reset_Pref_TapToPlayer();
    void OnIntersititalClose();
    void OnDailyRewardClosed();
    void OnTapToPlay();
    void OnNext();
    void OnMainMenu();
    void OnHome();
    bool levelNumber(int& n);
    void setAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active);

    engine::EventToken dailyRewardToken_ = 0;
    bool dailyRewardSubscribed_ = false;
};
