// The unlock bar and the unlocked spell buttons, and the first-play tutorial.

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/game_manager.h"
#include "game/spells/pattern_extension.h"
#include "game/spells/player_experience.h"
#include "game/spells/player_spell_activator.h"
#include "game/spells/tutorial_manager.h"
#include "tests/game/game_fixture.h"
#include "tests/support/glm_expect.h"

namespace {

// Assembles small scenes from text fragments around a GameManager. Preferences outlive a scene
// load, so tests that run several cases wipe them at the start of each one, while others rely on
// the stored index carrying over.
class Unlocks : public game_test::GameFixture {
protected:
    // The argument is one or more JSON objects separated by commas, with no comma at the end,
    // since it is placed between the GameManager entry and the closing bracket.
    void load(const std::string& objects) {
        // A scene text is kept by its name: each load gets a name of its own.
        const std::string name = "U" + std::to_string(++loads_);
        engine.addSceneText(
            name, R"({"objects": [{"name": "GM", "components": [{"type": "GameManager"}]},)" + objects + "]}");
        ASSERT_TRUE(engine.LoadSceneNow(name)) << logText();
    }
    engine::SceneObject& obj(const std::string& path) {
        // The second argument makes inactive objects count too, which the checks on hidden buttons
        // and panels need. The path has to exist, as the result is dereferenced.
        auto* o = engine.Find(path, true);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    // A missing entry reads as 1, the value a fresh install starts from.
    int unlockIndex() { return engine.prefs().GetInt("unlockIndex", 1); }

private:
    int loads_ = 0;
};

// The bar on a panel of the win screen: Win Panel / Bar Frame / Bar (the image).
std::string unlockBar(float target) {
    // The component refers to its text, notice and image by absolute path, so the panel must stay
    // at the top level of the scene. The target is written with six decimals, for instance
    // 0.995000.
    return R"({"name": "Win Panel", "children": [
        {"name": "Notice", "components": [{"type": "CanvasGroup", "alpha": 0}]},
        {"name": "Percent", "components": [{"type": "Text"}]},
        {"name": "Bar Frame", "children": [{"name": "Bar", "components": [{"type": "Image"}]}]},
        {"name": "Experience", "components": [{"type": "playerExperience", "unlockSpellIndex": )" +
           std::to_string(target) + R"(, "newSpellUnlocked": "/Win Panel/Notice",
          "txtSpellPrecentage": "/Win Panel/Percent", "txtImage": "/Win Panel/Bar Frame/Bar"}]}]})";
}

TEST_F(Unlocks, BarFillsToItsTargetInTwoSecondsAndAFullFillUnlocks) {
    struct Case {
        float target;
        const char* text;
        float noticeAlpha;
        int unlockIndexAfter;
    };
    // The third case separates two limits: at 0.995 the fill already counts as full for the unlock
    // and moves the index to 2, but the notice stays invisible. The text reads 99 because 99.5 is
    // cut down, not rounded.
    for (const Case& c :
         {Case{0.5f, "Spell 50 %", 0.0f, 1}, Case{1.0f, "Spell 100 %", 1.0f, 2}, Case{0.995f, "Spell 99 %", 0.0f, 2}}) {
        SCOPED_TRACE(c.target);
        engine.prefs().DeleteAll();
        load(unlockBar(c.target));
        auto* image = obj("/Win Panel/Bar Frame/Bar").GetComponent<engine::ui::Image>();
        seconds(1.0f);
        EXPECT_GT(image->fillAmount(), 0.0f);
        EXPECT_LT(image->fillAmount(), c.target);
        EXPECT_EQ(unlockIndex(), 1);
        // Brings the clock to 2.05 s, just past the two seconds of the fill.
        seconds(1.05f);
        EXPECT_NEAR(image->fillAmount(), c.target, 1e-4f);
        EXPECT_EQ(obj("/Win Panel/Percent").GetComponent<engine::ui::Text>()->text, c.text);
        EXPECT_NEAR(obj("/Win Panel/Notice").GetComponent<engine::ui::CanvasGroup>()->alpha, c.noticeAlpha, 1e-4f);
        EXPECT_EQ(unlockIndex(), c.unlockIndexAfter);
    }
}

TEST_F(Unlocks, EveryCompletedFullFillUnlocksOneMoreUntilTheBarHides) {
    engine.prefs().SetInt("unlockIndex", 2);
    load(unlockBar(1.0f));
    seconds(2.1f);
    EXPECT_EQ(unlockIndex(), 3);
    auto& experience = obj("/Win Panel/Experience");
    experience.SetActive(false);
    experience.SetActive(true);  // shown again: another fill
    seconds(1.0f);
    // The restart does not cancel the fill in progress. The first one ends about 1 s from here and
    // the second about 2 s from here, so the wait of 2.1 s covers both and the index goes from 3
    // to 5.
    experience.GetComponent<playerExperience>()->UpdateFill = true;  // restarted midway: both fills end
    seconds(2.1f);
    EXPECT_EQ(unlockIndex(), 5);

    load(unlockBar(1.0f));  // everything unlocked: the panel above the bar's frame is hidden at once
    EXPECT_FALSE(obj("/Win Panel").activeSelf());
    // Waits out the length of a fill to show that a hidden bar doesn't push the index past 5.
    seconds(2.1f);
    EXPECT_EQ(unlockIndex(), 5);
}

TEST_F(Unlocks, AFullFillCutOffByTheNextSceneStillUnlocks) {
    struct Case {
        float target;
        int unlockIndexAfter;
    };
    // The half-filled case is the control: leaving the scene must not unlock anything by itself.
    for (const Case& c : {Case{1.0f, 2}, Case{0.5f, 1}}) {
        SCOPED_TRACE(c.target);
        engine.prefs().DeleteAll();
        load(unlockBar(c.target));
        seconds(0.5f);
        EXPECT_EQ(unlockIndex(), 1);
        load(R"({"name": "Next Level"})");  // the player went on before the bar was full
        // Counted from the change of scene, this is longer than a whole fill. The unlock may
        // therefore come at the change or at the time the fill would have ended.
        seconds(2.1f);
        EXPECT_EQ(unlockIndex(), c.unlockIndexAfter);
    }
}

TEST_F(Unlocks, ActivatorShowsTheUnlockedSpellsAtTheLevelStart) {
    std::string spells;
    std::string entries;
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        // Every pair ends with a comma because the activator object follows in the same list,
        // whereas the entries put theirs in front of all but the first.
        spells += R"({"name": "Button )" + n + R"("}, {"name": "Icon )" + n + R"("},)";
        entries +=
            std::string(i ? "," : "") + R"({"btnSpell": "/Button )" + n + R"(", "ImgSpell": "/Icon )" + n + R"("})";
    }
    const std::string activator =
        R"({"name": "Spells", "components": [{"type": "playerSpellActivator", "spells": [)" + entries + "]}]}";
    struct Case {
        int stored;  // -1: fresh install
        bool debugFull;
        int shown;
    };
    // A stored index n shows n + 1 spells, so 3 shows four of them and a fresh install, read as 1,
    // shows two. The debug flag overrides the index: 0 alone would give one, yet all five appear.
    for (const Case& c : {Case{-1, false, 2}, Case{3, false, 4}, Case{4, false, 5}, Case{0, true, 5}}) {
        SCOPED_TRACE(c.stored);
        engine.prefs().DeleteAll();
        if (c.stored >= 0) engine.prefs().SetInt("unlockIndex", c.stored);
        load(spells + (c.debugFull ? std::string(R"({"name": "Debug", "components": [{"type": "playerSpellActivator",
                "debugFullSpell": true, "spells": [)") +
                                         entries + "]}]}"
                                   : activator));
        frames(1);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(obj("/Button " + std::to_string(i)).activeSelf(), i < c.shown) << i;
            EXPECT_EQ(obj("/Icon " + std::to_string(i)).activeSelf(), i < c.shown) << i;
        }
    }
}

// The tutorial's hand and preview on the interface, over a level that starts on the test's word.
constexpr const char* kTutorial = R"(
    {"name": "Tutorial", "components": [{"type": "TutorialManager", "handIcon": "/Tutorial/Hand",
       "patternPreview": "/Tutorial/Preview", "defaultAttackHandInitialPos": [-100, -50, 0],
       "thunderAttackHandInitialPos": [-34, 200, 0]}],
     "children": [{"name": "Hand", "active": false, "components": [{"type": "RectTransform"}]},
                  {"name": "Preview", "active": false, "components": [{"type": "PatternPreview"}]}]})";

// Drives the tutorial by setting the level's start flag and raising spell releases directly,
// without any drawing.
class Tutorial : public Unlocks {
protected:
    Tutorial() { usePatterns({"DefaultAttack", "Lighting"}); }
    // The tutorial gets two frames to reach its wait for the level before the flag is set, and one
    // more to react to it.
    void start() {
        load(kTutorial);
        frames(2);
        GameManager::instance->LevelStarted = true;
        frames(1);
    }
    // This and hidden() both require the hand and the preview to agree, so they are not opposites:
    // with one visible and the other not, both return false.
    bool shown() { return obj("/Tutorial/Hand").activeSelf() && obj("/Tutorial/Preview").activeSelf(); }
    bool hidden() { return !obj("/Tutorial/Hand").activeSelf() && !obj("/Tutorial/Preview").activeSelf(); }
    std::string previewed() {
        return obj("/Tutorial/Preview").GetComponent<engine::gesture::PatternPreview>()->patternId;
    }
    glm::vec3 hand() { return obj("/Tutorial/Hand").transform().localPosition; }
    static void release(SpellType spell) { PatternExtension::UserTapped.raise(1.0f, spell); }
};

TEST_F(Tutorial, DefaultStepTracesItsFigureAndHidesWhileTouched) {
    load(kTutorial);
    seconds(1.0f);
    EXPECT_TRUE(hidden());  // waiting for the level to start
    GameManager::instance->LevelStarted = true;
    frames(1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(previewed(), "DefaultAttack");
    test::expectNear(hand(), glm::vec3(-100, -50, 0), 5.0f);
    // One loop of the hand takes 2 s. This stops just short of its end, and the next 0.1 s carries
    // it over into the new loop, where the wider tolerance allows for the distance already
    // covered.
    seconds(1.95f);
    test::expectNear(hand(), glm::vec3(137, 160, 0), 5.0f);  // the end of one loop
    seconds(0.1f);
    test::expectNear(hand(), glm::vec3(-100, -50, 0), 30.0f);  // and from the start again

    auto& input = engine::input::Input::install(engine).scripted();
    input.pointerDown(300, 300);
    frames(1);
    EXPECT_TRUE(hidden());
    input.pointerUp(300, 300);
    // The checks at 0.8 s and 0.9 s close in on the moment of return from both sides.
    seconds(0.8f);
    EXPECT_TRUE(hidden());
    seconds(0.1f);
    EXPECT_TRUE(shown());  // 0.85 s after the last touch
}

TEST_F(Tutorial, ReleasedDefaultAttackLeadsToTheLightningStepTwoSecondsLater) {
    start();
    release(SpellType::DefaultAttack);
    // No frame has passed since the release, so hiding the hint and storing the finished step both
    // happen inside the event.
    EXPECT_TRUE(hidden());
    EXPECT_EQ(engine.prefs().GetInt("defaultTutorial", 0), 1);
    seconds(1.95f);
    EXPECT_TRUE(hidden());
    seconds(0.1f);
    EXPECT_TRUE(shown());
    EXPECT_EQ(previewed(), "Lighting");
    test::expectNear(hand(), glm::vec3(-34, 200, 0), 40.0f);  // from its start, three legs of 0.7 s
    seconds(0.6f);
    // About 0.65 s into the first leg of 0.7 s. At an even pace the hand is some 13 units short of
    // the corner, within the tolerance of 25. The next check falls equally early on the longer
    // second leg, roughly 38 units short, hence its 40.
    test::expectNear(hand(), glm::vec3(-34, 15, 0), 25.0f);
    seconds(0.7f);
    test::expectNear(hand(), glm::vec3(325, -369, 0), 40.0f);

    release(SpellType::Fire);  // any spell ends the step
    EXPECT_EQ(engine.prefs().GetInt("thunderTutorial", 0), 1);
    EXPECT_TRUE(hidden());
    EXPECT_FALSE(engine.FindFirst<TutorialManager>(true)->waiting());
}

TEST_F(Tutorial, LightningFirstEndsTheTutorialWithoutTheLightningStep) {
    start();
    release(SpellType::Lighting);
    EXPECT_EQ(engine.prefs().GetInt("defaultTutorial", 0), 1);
    // Longer than the 2 s pause that leads to the lightning step after a default attack, so that
    // step would have been visible by now.
    seconds(3.0f);
    EXPECT_TRUE(hidden());
    // The key is left unwritten, not set to 0: the lightning step was passed over and is not
    // recorded as done.
    EXPECT_FALSE(engine.prefs().HasKey("thunderTutorial"));
    release(SpellType::DefaultAttack);  // no step listens any more
    seconds(3.0f);
    EXPECT_TRUE(hidden());
}

TEST_F(Tutorial, DoneDefaultStepShowsNothing) {
    // Stored before the scene loads, so the tutorial finds the first step done when it starts. It
    // then skips the lightning step as well, though nothing says that one was completed.
    engine.prefs().SetInt("defaultTutorial", 1);
    start();
    seconds(3.0f);
    EXPECT_TRUE(hidden());
    EXPECT_FALSE(engine.FindFirst<TutorialManager>(true)->waiting());
}

}  // namespace
