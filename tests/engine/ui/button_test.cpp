/*
 * Exercises a button's click path from several sides: a direct Click(), a click queued through the
 * UI system, scripted pointer events and listeners loaded from a scene file. The listeners append
 * words to one shared list, so a test reads that list to see which ran, in what order and how
 * often. A direct Click() has run its listeners when it returns, while queued clicks and pointer
 * events take effect in the next engine step. Tests that use those therefore have to advance a
 * frame before they look at the list.
 */
#include "ui_fixture.h"

namespace engine::ui::testing {
namespace {

// A component with operations that buttons can bind by name.
struct Counter : Component {
    // Authored operations and the runtime lambdas write to this same list, which is what makes
    // their relative order testable.
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    // Covers operations that take a value: the argument authored on the listener arrives here as
    // the word.
    void Say(std::string word) { calls.push_back("Say " + word); }
};

// Every test starts with one authored listener (Hit) and one runtime listener, so a complete click
// adds two entries. The button covers x 100 to 300 and y 100 to 180 in pixels, which is why (150,
// 120) presses it.
class ButtonTest : public UiFixture {
protected:
    ButtonTest() {
        // Authored listeners and scene files refer to the component and its operations by these
        // strings, not by C++ names.
        engine.types().add<Counter>("Counter").op("Hit", &Counter::Hit).op("Say", &Counter::Say);
        SceneObject& target = engine.CreateObject("Target");
        counter = &target.AddComponent<Counter>();
        SceneObject& o = element("Next", nullptr, 100, 100, 200, 80);
        button = &o.AddComponent<Button>();
        button->onClick.authored.push_back({.target = target.ref(), .operation = "Hit"});
        (void)button->onClick.AddListener([this] { counter->calls.push_back("runtime"); });
    }
    // Pointer calls just script the input; the UI reacts to them in the next frame(), so a press
    // and a release without a frame between them land in the same step.
    void press(float x, float y) { engine.service<input::Input>()->scripted().pointerDown(x, y); }
    void release(float x, float y) { engine.service<input::Input>()->scripted().pointerUp(x, y); }
    void frame() { engine.step(1.0f / 60); }

    Counter* counter;
    Button* button;
};

TEST_F(ButtonTest, ClickRunsAuthoredThenRuntimeListeners) {
    // No frame is stepped here: Click() runs the listeners before it returns, and its result says
    // whether the click was accepted.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit", "runtime"}));
}

TEST_F(ButtonTest, RemoveAllListenersKeepsTheAuthoredOnes) {
    const EventToken second = button->onClick.AddListener([this] { counter->calls.push_back("second"); });
    // A token removes its listener once; using it again returns false and does no harm to the
    // rest.
    EXPECT_TRUE(button->onClick.RemoveListener(second));
    EXPECT_FALSE(button->onClick.RemoveListener(second));
    // This clears the constructor's runtime listener too, so "runtime" is absent from the calls
    // below while the authored "Hit" is still there.
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.runtimeListenerCount(), 0u);
    (void)button->onClick.AddListener([this] { counter->calls.push_back("new"); });
    button->Click();
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit", "new"}));
}

// Each click adds two calls, so the expected sizes 2, 4 and 6 stand for one, two and three clicks
// in total.
TEST_F(ButtonTest, PointerPressAndReleaseOverTheButtonClicksOnce) {
    press(150, 120);
    frame();
    EXPECT_TRUE(counter->calls.empty());  // a press alone is no click
    release(160, 130);
    frame();
    EXPECT_EQ(counter->calls.size(), 2u);
    // A further frame without input must not repeat the click.
    frame();
    EXPECT_EQ(counter->calls.size(), 2u);

    // Released elsewhere: no click. Pressed and released within one frame: a click.
    press(150, 120);
    // This point is still on the screen but outside the button, which ends at (300, 180).
    release(900, 400);
    frame();
    EXPECT_EQ(counter->calls.size(), 2u);
    press(150, 120);
    release(150, 120);
    frame();
    EXPECT_EQ(counter->calls.size(), 4u);

    // A press on an element above the button does not reach it.
    SceneObject& cover = element("Cover", nullptr, 0, 0, 1000, 500);
    press(150, 120);
    release(150, 120);
    frame();
    EXPECT_EQ(counter->calls.size(), 4u);
    // The cover would otherwise take the next press as well.
    cover.SetActive(false);

    // Children's graphics press their button.
    element("Icon", &button->object(), 10, 10, 20, 20);
    // The icon sits at (10, 10) inside the button, so it covers 110 to 130 on both axes. The press
    // hits the icon's image, and the click has to find its way up to the button.
    press(115, 115);
    release(115, 115);
    frame();
    EXPECT_EQ(counter->calls.size(), 6u);
}

TEST_F(ButtonTest, ScriptedClickRunsInTheNextFrameOnce) {
    // True means the click was accepted, not that it has run: the list stays empty until the next
    // frame.
    EXPECT_TRUE(ui->click(*button));
    EXPECT_TRUE(counter->calls.empty());
    frame();
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit", "runtime"}));
    frame();
    EXPECT_EQ(counter->calls.size(), 2u);
}

TEST_F(ButtonTest, NotInteractableButtonsIgnoreClicks) {
    // One way to make the button unclickable, the step that reverts it, and the error that a
    // refused click logs.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
        const char* error;
    };
    // Declared outside the table because the lambdas capture by reference: the change step creates
    // the group and the undo step needs the same one.
    CanvasGroup* group = nullptr;
    const Case cases[] = {
        {"flag", [&] { button->interactable = false; }, [&] { button->interactable = true; },
         "UI: cannot click '/Canvas/Next': it is not interactable"},
        {"disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); },
         "UI: cannot click '/Canvas/Next': it is disabled"},
        {"inactive", [&] { button->object().SetActive(false); }, [&] { button->object().SetActive(true); },
         "UI: cannot click '/Canvas/Next': its object is inactive"},
        {"canvas group",
         [&] {
             group = &canvasObject->AddComponent<CanvasGroup>();
             group->interactable = false;
         },
         [&] { group->interactable = true; }, "UI: cannot click '/Canvas/Next': it is not interactable"},
    };
    for (const auto& c : cases) {
        c.change();
        // Both programmatic routes must refuse and report false; the logged error gives the
        // button's path and the reason.
        EXPECT_FALSE(button->Click()) << c.what;
        EXPECT_FALSE(ui->click(*button)) << c.what;
        EXPECT_TRUE(log->contains(c.error, LogLevel::Error)) << c.what;
        // The pointer route is refused too, even though the press and release are over the
        // button's rectangle.
        press(150, 120);
        release(150, 120);
        frame();
        EXPECT_TRUE(counter->calls.empty()) << c.what;
        // Without the undo the next case would be refused for this case's reason and would prove
        // nothing.
        c.undo();
    }
    // Shows that the undo steps really restored the button, so the refusals above came from the
    // changes.
    EXPECT_TRUE(button->Click());
}

TEST_F(ButtonTest, BrokenAuthoredListenerLogsAndTheOthersRun) {
    // Inserted at the front so that the failure comes before the working listeners and would stop
    // them if it ended the click.
    button->onClick.authored.insert(button->onClick.authored.begin(),
                                    {.target = counter->object().ref(), .operation = "Missing"});
    button->Click();
    EXPECT_TRUE(log->contains("UI: button '/Canvas/Next' click listener: no operation 'Missing' on '/Target'",
                              LogLevel::Error));
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"Hit", "runtime"}));
}

TEST_F(ButtonTest, SceneFilesAuthorWidgetsAndListeners) {
    // The first listener names just an object and an operation, the second also a component and an
    // argument; both forms must resolve. The colour is deliberately beyond the 0 to 1 range.
    engine.addSceneText("Menu", R"({"objects": [
      {"name": "Target", "components": [{"type": "Counter"}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize"}], "children": [
        {"name": "Play", "layer": 5, "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [10, 10], "sizeDelta": [100, 50]},
          {"type": "Image", "color": [255, 255, 255, 1.9], "fillMethod": "Radial360", "fillAmount": 0.5},
          {"type": "Button", "onClick": [
            {"target": "/Target", "operation": "Hit"},
            {"target": "/Target", "component": "Counter", "operation": "Say", "argument": "On"}]}]}]}]})");
    ASSERT_TRUE(engine.LoadSceneNow("Menu"));
    auto* play = engine.Find("/Canvas/Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetComponent<Image>()->fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(play->GetComponent<Image>()->fillAmount(), 0.5f);
    // Components of 255 and an alpha of 1.9 are each limited to 1, which gives opaque white.
    EXPECT_EQ(play->GetComponent<Image>()->drawColor(), glm::vec4(1));
    // With zero anchors and pivot, Play covers x 10 to 110 and y 10 to 60, so (20, 20) is inside
    // it.
    EXPECT_EQ(hitNames({20, 20}), (std::vector<std::string>{"Play"}));

    auto* b = play->GetComponent<Button>();
    // Listeners from the file count as authored, so this must leave both in place.
    b->onClick.RemoveAllListeners();
    ASSERT_TRUE(ui->click(*b));
    frame();
    // Looked up afresh because the fixture's counter belongs to the object built in code, not to
    // the one from the file.
    auto* c = engine.Find("/Target")->GetComponent<Counter>();
    EXPECT_EQ(c->calls, (std::vector<std::string>{"Hit", "Say On"}));

    // Copies keep the authored listeners, pointed at the same target outside the copy.
    SceneObject& copy = engine.Instantiate(*play);
    ASSERT_EQ(copy.GetComponent<Button>()->onClick.authored.size(), 2u);
    EXPECT_EQ(copy.GetComponent<Button>()->onClick.authored[0].target.get(), engine.Find("/Target"));

    // A target path that leads nowhere fails the whole load, unlike an unknown operation, which is
    // logged when the button is clicked.
    engine.addSceneText("Broken", R"({"objects": [{"name": "B", "components": [
        {"type": "Button", "onClick": [{"target": "/Nowhere", "operation": "Hit"}]}]}]})");
    EXPECT_FALSE(engine.LoadSceneNow("Broken"));
}

}  // namespace
}  // namespace engine::ui::testing
