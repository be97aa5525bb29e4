// Panels, switches, the settings panel that pauses the level, and the safe-area setter.

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/path/path_follower.h"
#include "engine/screen/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/level/game_manager.h"
#include "game/spells/pattern_extension.h"
#include "game/spells/shoot_controller.h"
#include "game/ui/panel.h"
#include "game/ui/player_settings.h"
#include "game/ui/safe_area_setter.h"
#include "game/ui/toggler.h"
#include "tests/game/game_fixture.h"
#include "tests/support/glm_expect.h"

namespace {

// Small scenes written as JSON text are loaded into the fixture's engine, driven by clicks, keys
// or direct calls, and checked through component state, prefs and the listener's volume. Objects
// are reached by path, and frames() or seconds() move time on where a start, a key or an animation
// needs it. The settings tests share one scene, kSettings, and run a frame after loading it before
// they click anything; the level's flags are then read and set through GameManager::instance.
class Interface : public game_test::GameFixture {
protected:
    // `objects` is the inside of the array: one object, or several separated by commas as in
    // kSettings. Tests that loop load under the same scene name again.
    void load(const std::string& objects) {
        engine.addSceneText("UI", R"({"objects": [)" + objects + "]}");
        ASSERT_TRUE(engine.LoadSceneNow("UI")) << logText();
    }
    // Finds inactive objects too; the tests rely on this to read the Close button and the spells
    // while they are hidden.
    engine::SceneObject& obj(const std::string& path) {
        auto* o = engine.Find(path, true);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    // Click() reports whether the click was taken, so a button that ignores it fails here rather
    // than in a later check.
    void click(const std::string& path) { ASSERT_TRUE(obj(path).GetComponent<engine::ui::Button>()->Click()) << path; }
    std::string sprite(const std::string& path) { return obj(path).GetComponent<engine::ui::Image>()->sprite; }
};

TEST_F(Interface, SwitchReportsOffThenOnAndForcingReportsLikeAClick) {
    // The starting picture is neither On nor Off, so the check after Init shows that Init leaves
    // the picture alone.
    load(R"({"name": "Switch", "components": [{"type": "Image", "sprite": "Designer"}, {"type": "Button"}]})");
    toggler t;
    t.btn = obj("/Switch").GetComponent<engine::ui::Button>()->ref<engine::ui::Button>();
    t.On = "SwitchOn";
    t.Off = "SwitchOff";
    std::vector<std::string> raised;
    (void)t.clickResult.subscribe([&](const std::string& s) { raised.push_back(s); });
    t.Init();
    t.Init();  // a second Init binds nothing more
    EXPECT_EQ(sprite("/Switch"), "Designer");

    // The first click gives Off, so the switch counts as on after Init.
    click("/Switch");
    EXPECT_EQ(sprite("/Switch"), "SwitchOff");
    click("/Switch");
    EXPECT_EQ(sprite("/Switch"), "SwitchOn");
    // Forcing it off adds an "Off" to the reports and changes the state, so the next click turns
    // it on: Off, On, forced Off, On.
    t.baseFunctionalityOfToggler(false);
    click("/Switch");
    EXPECT_EQ(raised, (std::vector<std::string>{"Off", "On", "Off", "On"}));
}

TEST_F(Interface, PanelClosesInHalfASecondCallingItsActionOnceAndOpensToFullSize) {
    load(R"({"name": "Pop", "scale": [0, 0, 0], "components": [{"type": "Panel", "UseEnable": true}]})");
    auto& pop = obj("/Pop");
    auto* panel = pop.GetComponent<Panel>();
    seconds(0.5f);
    test::expectNear(pop.transform().localScale, glm::vec3(1.0f), 1e-4f);  // opened when enabled

    int done = 0;
    panel->ClosePanel([&] { ++done; });
    // 0.45 s falls just short of the half second and the next 0.1 s passes it, which brackets the
    // moment the action is called.
    seconds(0.45f);
    EXPECT_EQ(done, 0);
    seconds(0.1f);
    EXPECT_EQ(done, 1);
    test::expectNear(pop.transform().localScale, glm::vec3(0.0f), 1e-4f);
    // Closing only shrinks the panel; its object stays active.
    EXPECT_TRUE(pop.activeSelf());
    // A further second would reveal an action called again after the closing ended.
    seconds(1.0f);
    EXPECT_EQ(done, 1);

    panel->ClosePanel();  // nothing to call; an opening midway stops the closing
    seconds(0.2f);
    // The closing has 0.3 s left here. Were it still running beside the opening, it would pull the
    // scale back towards zero before the check at 0.55 s.
    panel->OpenPanel();
    seconds(0.55f);
    test::expectNear(pop.transform().localScale, glm::vec3(1.0f), 1e-4f);
}

// The settings panel on the player (whose animator holds "walk"), with the level's walk, selector
// and shooter.
constexpr const char* kSettings = R"(
    {"name": "GM", "components": [{"type": "GameManager"}]},
    {"name": "Player", "components": [{"type": "PathFollower"}, {"type": "Animator", "controller": "Triggers"}],
     "children": [
      {"name": "Hands", "components": [{"type": "PatternExtension"}, {"type": "shootController"}]},
      {"name": "Settings", "components": [{"type": "PlayerSettings", "btnSetting": "/Player/Settings/Open",
          "btnCloseSetting": "/Player/Settings/Close", "ContentSetting": "/Player/Settings/Content",
          "btnVibration": {"btn": "/Player/Settings/Content/Vibration", "On": "VibOn", "Off": "VibOff"},
          "btnMusic": {"btn": "/Player/Settings/Content/Music", "On": "MusicOn", "Off": "MusicOff"},
          "Objects": ["/Player/Settings/Spells"]}],
       "children": [
        {"name": "Open", "components": [{"type": "Button"}]},
        {"name": "Close", "active": false, "components": [{"type": "Button"}]},
        {"name": "Spells"},
        {"name": "Content", "scale": [1, 0, 1], "components": [{"type": "RectTransform"}], "children": [
          {"name": "Vibration", "components": [{"type": "Image", "sprite": "VibOn"}, {"type": "Button"}]},
          {"name": "Music", "components": [{"type": "Image", "sprite": "MusicOn"}, {"type": "Button"}]}]}]}]})";

TEST_F(Interface, SettingsSwitchesStoreTheirStateThroughTheGameManager) {
    struct Case {
        const char* name;
        int storedMusic;  // -1: no key
        float volumeAtStart;
        const char* pictureAtStart;
        int storedAfterClick;
    };
    // With no stored key the music counts as on, so the click stores 0; a stored 0 starts silent
    // and the click stores 1.
    for (const Case& c : {Case{"first run", -1, 1.0f, "MusicOn", 0}, Case{"stored off", 0, 0.0f, "MusicOff", 1}}) {
        SCOPED_TRACE(c.name);
        // The first case leaves MusicM at 0, which would otherwise carry over into the next. The
        // wanted value is set before the load, since the scene takes it up when it starts.
        engine.prefs().DeleteAll();
        if (c.storedMusic >= 0) engine.prefs().SetInt("MusicM", c.storedMusic);
        // The first case ends with the listener at 0. Back at 1, a silent start in the second case
        // can only come from the stored setting.
        engine::AudioListener::setVolume(engine, 1.0f);
        load(kSettings);
        frames(1);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(engine), c.volumeAtStart);
        EXPECT_EQ(sprite("/Player/Settings/Content/Music"), c.pictureAtStart);
        click("/Player/Settings/Content/Music");
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(engine.prefs().GetInt("MusicM", -1), c.storedAfterClick);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(engine), static_cast<float>(c.storedAfterClick));
    }
    // Uses the scene of the last case, whose prefs were cleared and given no vibration key, so
    // vibration starts on: the first click stores 0, the second 1.
    click("/Player/Settings/Content/Vibration");
    EXPECT_EQ(engine.prefs().GetInt("VibrationM", -1), 0);
    click("/Player/Settings/Content/Vibration");
    EXPECT_EQ(engine.prefs().GetInt("VibrationM", -1), 1);
}

TEST_F(Interface, SettingsPanelPausesTheLevelAndRestoresTheWalk) {
    load(kSettings);
    frames(1);
    auto* gm = GameManager::instance.get();
    auto* walk = obj("/Player").GetComponent<engine::Animator>();
    auto* follower = obj("/Player").GetComponent<engine::PathFollower>();
    auto* selector = obj("/Player/Hands").GetComponent<PatternExtension>();
    auto* shooter = obj("/Player/Hands").GetComponent<shootController>();
    auto& content = obj("/Player/Settings/Content");
    walk->SetBool("walk", true);

    struct Case {
        bool started;
        bool walkingWhenOpened;
    };
    // The walk has to come back as it was found, not simply be switched on: in the second case it
    // was off before opening and must stay off after closing. The cases share one scene, and each
    // ends with the panel closed for the next.
    for (const Case& c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.started ? "started" : "not started") + (c.walkingWhenOpened ? ", walking" : ""));
        gm->LevelStarted = c.started;
        walk->SetBool("walk", c.walkingWhenOpened);
        click("/Player/Settings/Open");
        // Pausing takes effect within the click, before another frame runs; only the content's
        // height is animated and needs the 0.2 s below.
        EXPECT_TRUE(gm->LevelPaused);
        EXPECT_FALSE(follower->enabled());
        EXPECT_FALSE(selector->enabled());
        EXPECT_FALSE(shooter->enabled());
        EXPECT_FALSE(walk->GetBool("walk"));
        EXPECT_FALSE(obj("/Player/Settings/Spells").activeSelf());
        EXPECT_TRUE(obj("/Player/Settings/Close").activeSelf());
        seconds(0.2f);
        EXPECT_NEAR(content.transform().localScale.y, 1.0f, 1e-4f);

        click("/Player/Settings/Close");
        EXPECT_FALSE(gm->LevelPaused);
        // Walk, selector and shooter are enabled again even when the level has not started, unlike
        // the spells.
        EXPECT_TRUE(follower->enabled());
        EXPECT_TRUE(selector->enabled());
        EXPECT_TRUE(shooter->enabled());
        EXPECT_EQ(walk->GetBool("walk"), c.walkingWhenOpened);
        EXPECT_EQ(obj("/Player/Settings/Spells").activeSelf(), c.started);  // hidden before the start
        EXPECT_FALSE(obj("/Player/Settings/Close").activeSelf());
        seconds(0.2f);
        EXPECT_NEAR(content.transform().localScale.y, 0.0f, 1e-4f);
    }
}

// The level's end hid the in-play interface; the settings opened over the win or game-over panel
// must not bring it back when they close.
TEST_F(Interface, SettingsClosedAfterTheLevelEndedLeaveTheInPlayInterfaceHidden) {
    struct Case {
        const char* name;
        bool complete;
        bool failed;
    };
    // Each case loads the scene afresh, so the flags set on the manager in one do not reach the
    // other.
    for (const Case& c : {Case{"won", true, false}, Case{"lost", false, true}}) {
        SCOPED_TRACE(c.name);
        load(kSettings);
        frames(1);
        auto* gm = GameManager::instance.get();
        // A started level would normally get its spells back on closing, so this makes the
        // complete or failed flag the thing that keeps them hidden.
        gm->LevelStarted = true;
        gm->LevelComplete = c.complete;
        gm->LevelFailed = c.failed;
        // Setting the flags by hand does not end the level, so the test hides the spells itself.
        obj("/Player/Settings/Spells").SetActive(false);
        click("/Player/Settings/Open");
        click("/Player/Settings/Close");
        EXPECT_FALSE(gm->LevelPaused);
        EXPECT_FALSE(obj("/Player/Settings/Spells").activeSelf());
    }
}

TEST_F(Interface, SettingsButtonAndEscapeBothToggleThePanel) {
    load(kSettings);
    frames(1);
    auto* settings = engine.FindFirst<PlayerSettings>(true);
    click("/Player/Settings/Open");
    EXPECT_TRUE(settings->isOpen());
    // The same button closes the panel, which also lifts the pause; the Close button is not needed
    // for it.
    click("/Player/Settings/Open");
    EXPECT_FALSE(settings->isOpen());
    EXPECT_FALSE(GameManager::instance->LevelPaused);

    auto& input = engine::input::Input::install(engine).scripted();
    input.key(engine::input::Key::Escape);
    // A scripted key is seen when a frame runs, whereas click() acts at once.
    frames(1);
    EXPECT_TRUE(settings->isOpen());
    input.key(engine::input::Key::Escape);
    frames(1);
    EXPECT_FALSE(settings->isOpen());
}

TEST_F(Interface, SafeAreaAnchorsFollowTheScreenAndChangesApplyNextFrame) {
    auto& screen = engine::Screen::install(engine);
    // Size and insets are set before the load, so the first frame already works from a known
    // screen; without insets the anchors span all of it.
    screen.setSize(1000, 500);
    screen.setInsets({});
    load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Safe", "components": [{"type": "RectTransform"}, {"type": "SafeAreaSetter"}]}]})");
    frames(1);
    auto* rect = obj("/Canvas/Safe").GetComponent<engine::ui::RectTransform>();
    test::expectNear(rect->anchorMin, glm::vec2(0.0f), 1e-6f);
    test::expectNear(rect->anchorMax, glm::vec2(1.0f), 1e-6f);

    screen.setInsets({.left = 100.0f, .top = 50.0f});  // a notch at the top left
    frames(1);
    // Left gives 100 / 1000 = 0.1 for the lower x anchor. Anchors count upwards from the bottom,
    // so the top inset lowers the upper y anchor to 1 - 50 / 500 = 0.9; the right and bottom edges
    // stay put.
    test::expectNear(rect->anchorMin, glm::vec2(0.1f, 0.0f), 1e-6f);
    test::expectNear(rect->anchorMax, glm::vec2(1.0f, 0.9f), 1e-6f);
}

}  // namespace
