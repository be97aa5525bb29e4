/*
 * Feeds ready-made recognition results to the gesture dispatcher and checks the text it shows, the
 * event it raises, the strokes it clears and the preview it blinks. The results are built from
 * library patterns by id, so no drawn figure has to be recognised. The events are static, and the
 * fixture turns each one into a line of text to compare. Time advances only through frames(),
 * which is what lets the blink be followed step by step.
 */
#include <gtest/gtest.h>

#include "engine/gesture/drawing_surface.h"
#include "engine/gesture/gesture_library.h"
#include "engine/gesture/pattern_preview.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/spells/example_gesture_handler.h"
#include "tests/game/game_fixture.h"

namespace {

using engine::gesture::RecognitionResult;

// The dispatcher on a surface that fills the screen, its text, and two previews (Fire, Water)
// under a reference root. The events it raises are recorded as text.
class Dispatch : public game_test::GameFixture {
protected:
    Dispatch() {
        std::vector<engine::gesture::PatternHandle> set;
        // All patterns share this one shape, which is enough because results are picked by id and
        // not by comparing figures.
        const engine::gesture::Figure figure{{{0, 0}, {50, 10}, {100, 100}}};
        // The ids cover the different outcomes: spell names, the "Custom" and "Enemy" markers, one
        // id holding both, and one that differs from a spell name only in letter case.
        for (const char* id : {"Fire", "Water", "Custom_Water", "Enemy_Dragon", "Custom_Enemy", "fire", "None"})
            set.push_back(engine::gesture::MakePattern(id, {figure}));
        library = &engine::gesture::GestureLibrary::install(engine);
        library->setPatterns(engine::gesture::PatternSet(set));

        auto& canvas = object("Canvas");
        canvas.AddComponent<engine::ui::Canvas>().scaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
        auto& surfaceObject = object("Gestures", &canvas);
        surfaceObject.AddComponent<engine::ui::RectTransform>().stretchToParent();
        surface = &surfaceObject.AddComponent<engine::gesture::DrawingSurface>();
        text = &object("Result", &canvas).AddComponent<engine::ui::Text>();
        auto& root = object("References", &canvas);
        fire = &preview(root, "Fire");
        water = &preview(root, "Water");
        auto& hiddenOne = object("Hidden", &root);
        hiddenOne.AddComponent<engine::gesture::PatternPreview>().SetPattern("Custom_Water");
        hiddenOne.SetActive(false);  // not active at the start: never blinks or shows

        handler = &surfaceObject.AddComponent<ExampleGestureHandler>();
        handler->textResult = text->ref<engine::ui::Text>();
        handler->referenceRoot = root.ref();
        handler->custom = true;
        // The subscribers capture this fixture while the events are static, so the tokens are
        // stored with the fixture.
        tokens.push_back(ExampleGestureHandler::ActivePattern.subscribe(
            [this](SpellType s) { events.push_back("ActivePattern " + std::string(SpellTypeName(s))); }));
        tokens.push_back(ExampleGestureHandler::CheckCustomObsticle.subscribe(
            [this](const std::string& id) { events.push_back("CheckCustomObsticle " + id); }));
        tokens.push_back(
            ExampleGestureHandler::CheckCustomEnemy.subscribe([this] { events.push_back("CheckCustomEnemy"); }));
        // The handler takes its previews in this first frame, so they must exist, and the hidden
        // one be inactive, before it.
        frames(1);
    }

    engine::gesture::PatternPreview& preview(engine::SceneObject& root, const std::string& id) {
        auto& p = object("Preview " + id, &root).AddComponent<engine::gesture::PatternPreview>();
        p.SetPattern(id);
        return p;
    }

    // The score is a fraction from 0 to 1, which the handler shows as a percentage.
    RecognitionResult match(const std::string& id, float score) {
        return RecognitionResult::Match(library->find(id), score);
    }

    // Leaves a stroke on the surface, as the player's finger would before the figure is reported.
    void leaveStrokes() {
        auto& src = engine.service<engine::input::Input>()->scripted();
        src.pointerDown(200, 200);
        // A frame follows each pointer change, so that press, move and lift are seen as separate
        // states and form a stroke.
        frames(1);
        src.pointerMove(300, 260);
        frames(1);
        src.pointerUp(300, 260);
        frames(1);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(surface->strokes().empty());
    }

    engine::gesture::GestureLibrary* library = nullptr;
    engine::gesture::DrawingSurface* surface = nullptr;
    engine::ui::Text* text = nullptr;
    engine::gesture::PatternPreview* fire = nullptr;
    engine::gesture::PatternPreview* water = nullptr;
    ExampleGestureHandler* handler = nullptr;
    std::vector<std::string> events;
    std::vector<engine::EventToken> tokens;
};

TEST_F(Dispatch, EachIdRaisesExactlyOneEventOrNone) {
    struct Case {
        std::string id;
        std::string event;  // "" for none
        bool strokesCleared;
        bool parseError;
    };
    const std::vector<Case> cases = {
        {"Fire", "ActivePattern Fire", false, false},  // the selector clears them once it decided
        {"None", "ActivePattern None", false, false},
        {"Custom_Water", "CheckCustomObsticle Custom_Water", true, false},
        {"Custom_Enemy", "CheckCustomObsticle Custom_Enemy", true, false},  // "Custom" is tested first
        {"Enemy_Dragon", "CheckCustomEnemy", true, false},
        {"fire", "", false, true},  // letter case matters: no spell name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Events and log are emptied for each case, but strokes that a case did not clear stay.
        // That does no harm, as only empty or not empty is compared.
        events.clear();
        log->clear();
        leaveStrokes();
        handler->OnRecognize(match(c.id, 0.9f));
        // The whole list is compared, so a second event for the same id fails as well as a missing
        // one.
        EXPECT_EQ(events, c.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event});
        EXPECT_EQ(surface->strokes().empty(), c.strokesCleared);
        EXPECT_EQ(log->contains("ExampleGestureHandler: the pattern id \"" + c.id + "\" is not a spell name",
                                engine::LogLevel::Error),
                  c.parseError)
            << logText();
        EXPECT_EQ(text->text, c.id + "\n90%");  // shown before the id is classified
    }
}

TEST_F(Dispatch, TextShowsIdAndPercentRoundedHalfToEven) {
    struct Case {
        float score;
        const char* text;
    };
    // The scores in eighths are exact in binary and land on a true half: 12.5 becomes 12, 37.5
    // becomes 38 and 62.5 becomes 62. Rounding halves up would give 13 and 63.
    const std::vector<Case> cases = {
        {0.873f, "Fire\n87%"}, {0.5f, "Fire\n50%"},  {0.125f, "Fire\n12%"}, {0.375f, "Fire\n38%"},
        {0.625f, "Fire\n62%"}, {1.0f, "Fire\n100%"}, {0.0f, "Fire\n0%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        handler->OnRecognize(match("Fire", c.score));
        EXPECT_EQ(text->text, c.text);
    }
}

TEST_F(Dispatch, EmptyResultShowsQuestionMarkAndClearsStrokesOnlyWhenDispatching) {
    for (bool custom : {false, true}) {
        SCOPED_TRACE(custom);
        // The flag decides about the strokes alone: the question mark appears in both modes, but
        // without dispatching the drawing stays.
        handler->custom = custom;
        leaveStrokes();
        handler->OnRecognize(RecognitionResult::Empty());
        EXPECT_EQ(text->text, "?");
        EXPECT_EQ(surface->strokes().empty(), custom);
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(Dispatch, WithoutDispatchFiguresAreOnlyShown) {
    handler->custom = false;
    for (const char* id : {"Custom_Water", "Enemy_Dragon", "Fire"}) {
        leaveStrokes();
        handler->OnRecognize(match(id, 0.8f));
        EXPECT_FALSE(surface->strokes().empty());
        EXPECT_EQ(text->text, std::string(id) + "\n80%");
    }
    EXPECT_TRUE(events.empty());
    // One step of 0.1 s brings the blink to step 1, an odd and therefore hidden one.
    frames(1, 0.1f);
    EXPECT_FALSE(fire->object().activeSelf());  // a recognised spell still blinks
}

// At 0.1 s a frame each frame is one blink step: shown on even steps, hidden on odd ones.
TEST_F(Dispatch, BlinkAlternatesTwentyOneStepsAndEndsVisible) {
    handler->OnRecognize(match("Fire", 0.9f));
    // Step 0 runs inside OnRecognize, so the first sign is taken before a frame has passed.
    std::string seen = fire->object().activeSelf() ? "+" : "-";
    for (int i = 1; i <= 22; ++i) {
        frames(1, 0.1f);
        seen += fire->object().activeSelf() ? "+" : "-";
        EXPECT_TRUE(water->object().activeSelf());
    }
    // The first sign and 22 frames give 23 signs. Steps 0 to 20 alternate and end on a shown step;
    // the last two signs show that the preview then stays visible.
    EXPECT_EQ(seen, "+-+-+-+-+-+-+-+-+-+-+++");
}

TEST_F(Dispatch, NewRecognitionCutsTheBlinkOffAndShowsEveryPreview) {
    handler->OnRecognize(match("Fire", 0.9f));
    // Five frames lead to step 5, which is odd, so Fire is hidden when the next result arrives.
    frames(5, 0.1f);
    ASSERT_FALSE(fire->object().activeSelf());  // cut off in a hidden phase
    handler->OnRecognize(match("Water", 0.9f));
    EXPECT_TRUE(fire->object().activeSelf());
    EXPECT_TRUE(water->object().activeSelf());  // the new blink starts from step 0
    frames(1, 0.1f);
    // Fire staying visible while Water reaches its hidden step 1 shows that the old blink has
    // really stopped.
    EXPECT_TRUE(fire->object().activeSelf());
    EXPECT_FALSE(water->object().activeSelf());
    // An id without a preview (the inactive one was never taken) shows its text and blinks nothing.
    handler->OnRecognize(match("Custom_Water", 0.9f));
    frames(3, 0.1f);
    EXPECT_TRUE(fire->object().activeSelf());
    EXPECT_TRUE(water->object().activeSelf());
    // The search has to include inactive objects. Showing the previews again does not reach this
    // one, although its own pattern was just recognised.
    EXPECT_FALSE(engine.Find("/Canvas/References/Hidden", true)->activeSelf());
}

}  // namespace
