/*
 * Drives the spell selector through its whole cycle: a spell is accepted from the static
 * ActivePattern event, becomes releasable after a delay, is released through UserTapped and may
 * then cool down. The fixture raises the first event itself and records each release with its
 * rate, spell and frame. Much depends on order within a frame, since timers, per-frame updates and
 * resumed routines act at different points. The tests therefore count frames exactly and raise
 * events between frames or from inside an update. The hands that follow the pointer are checked on
 * the same fixture.
 */
#include "game/spells/pattern_extension.h"

#include <gtest/gtest.h>

#include "engine/gesture/drawing_surface.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/level/game_manager.h"
#include "game/spells/example_gesture_handler.h"
#include "tests/game/game_fixture.h"
#include "tests/support/glm_expect.h"

namespace {

// Raises ActivePattern from its own per-frame update when armed: a figure recognised in the middle
// of a frame's updates, after the selector's.
struct RaiseInUpdate : engine::Component {
    std::optional<SpellType> spell;
    void Update() override {
        if (spell) ExampleGestureHandler::ActivePattern.raise(*spell);
        // Arming works once: the value is dropped after the raise, so later frames stay silent
        // until a test sets it again.
        spell.reset();
    }
};

const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kIconColour{0.2f, 0.3f, 0.4f, 1.0f};

// The selector on the hands with an icon per spell but Move, a reset button on the interface at
// (0, 0)-(200, 100), a drawing surface, the hands' rig and a started level.
class Selector : public game_test::GameFixture {
protected:
    Selector() {
        camera();
        manager = &object("GameManager").AddComponent<GameManager>();
        auto& canvas = object("Canvas");
        canvas.AddComponent<engine::ui::Canvas>().scaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
        auto& surfaceObject = object("Gestures", &canvas);
        surfaceObject.AddComponent<engine::ui::RectTransform>().stretchToParent();
        surface = &surfaceObject.AddComponent<engine::gesture::DrawingSurface>();
        auto& reset = uiElement(canvas, "Reset", {0, 0}, {200, 100});
        reset.AddComponent<engine::ui::Image>();
        resetButton = &reset.AddComponent<engine::ui::Button>();
        // The panel covers (0, 400) to (200, 500) and gives the pointer an interface element to
        // rest on apart from the reset button.
        uiElement(canvas, "Panel", {0, 400}, {200, 100}).AddComponent<engine::ui::Image>();

        auto& rest = object("HandsRest", nullptr, {0, -1, 1});
        // The offset of 0.5 from the rest object makes a correct return distinguishable from the
        // zero position the hands get under the pivot.
        originalHands = &object("Hands", &rest, {0.5f, 0, 0});
        pivot = &object("Pivot", nullptr, {0, -0.5f, 0.5f});
        // Created before the hands are ever moved under the pivot, so it keeps child index 0.
        object("Turned", pivot);
        sphere = &object("Sphere");

        // Inactive while its designer values are set, as a scene file sets them before activation.
        auto& handsObject = object("Player Hands");
        handsObject.SetActive(false);
        animator(handsObject);
        selector = &handsObject.AddComponent<PatternExtension>();
        selector->detector = surface->ref<engine::gesture::DrawingSurface>();
        // Move gets no icon on purpose, so that accepting a spell without an image is covered too.
        for (const char* name : {"None", "DefaultAttack", "Lighting", "Water", "Fire"}) {
            auto& icon = uiElement(canvas, std::string(name) + " Icon", {300, 0}, {50, 50});
            auto& image = icon.AddComponent<engine::ui::Image>();
            image.color = kIconColour;
            auto& loading = uiElement(icon, "loadingImage", {0, 0}, {50, 50});
            // A partial fill, so that the value of 1 expected after a reset cannot be there
            // already.
            loading.AddComponent<engine::ui::Image>().setFillAmount(0.3f);
            selector->Spells.push_back(image.ref<engine::ui::Image>());
        }
        selector->btnResetCoolDown = resetButton->ref<engine::ui::Button>();
        selector->OriginalHands = originalHands->ref();
        selector->hands = pivot->ref();
        selector->sphere = sphere->ref();
        selector->OffsetY = 30.0f;
        // Activation comes after the last field is set, so the component starts with its
        // references complete.
        handsObject.SetActive(true);
        raiser = &object("Raiser").AddComponent<RaiseInUpdate>();
        // The frame number is stored with each release. As in other subscriptions to static events
        // here, the token is kept in the fixture.
        tokens.push_back(PatternExtension::UserTapped.subscribe([this](float rate, SpellType s) {
            released.push_back({rate, s, engine.time().frameCount});
        }));
        pointerAt(600, 300);  // over the surface, off the interface
        frames(1);
        // The level is started only after the first frame, when the manager has had its own start
        // and can no longer overwrite the flag there.
        manager->LevelStarted = true;
    }

    engine::SceneObject& uiElement(engine::SceneObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
        auto& o = object(name, &parent, {}, game_test::kUi);
        auto& rt = o.AddComponent<engine::ui::RectTransform>();
        // With anchors and pivot at zero, position and size describe a plain pixel rectangle. The
        // Reset element, for example, spans (0, 0) to (200, 100).
        rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return o;
    }
    engine::input::ScriptedInputSource& pointer() { return engine.service<engine::input::Input>()->scripted(); }
    // A touch put down and lifted at once: the pointer rests there, not held.
    void pointerAt(float x, float y) {
        pointer().pointerDown(x, y);
        pointer().pointerUp(x, y);
    }
    engine::ui::Image& icon(const std::string& spell) {
        return *engine.Find("/Canvas/" + spell + " Icon")->GetComponent<engine::ui::Image>();
    }
    engine::SceneObject& loading(const std::string& spell) {
        // Inactive objects are included because the reset button switches these images off and the
        // test still has to find them.
        return *engine.Find("/Canvas/" + spell + " Icon/loadingImage", true);
    }
    void accept(SpellType s) { ExampleGestureHandler::ActivePattern.raise(s); }
    // Steps until the first release, at most `limit` frames; the frames stepped.
    int untilRelease(int limit = 30) {
        // Only releases after this call count, so earlier entries may stay in the list. A return
        // of -1 means that the limit passed without one.
        const size_t before = released.size();
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (released.size() > before) return i;
        }
        return -1;
    }

    struct Release {
        float rate;
        SpellType spell;
        int64_t frame;
    };
    GameManager* manager = nullptr;
    engine::gesture::DrawingSurface* surface = nullptr;
    engine::ui::Button* resetButton = nullptr;
    engine::SceneObject* originalHands = nullptr;
    engine::SceneObject* pivot = nullptr;
    engine::SceneObject* sphere = nullptr;
    PatternExtension* selector = nullptr;
    RaiseInUpdate* raiser = nullptr;
    std::vector<Release> released;
    std::vector<engine::EventToken> tokens;
};

TEST_F(Selector, AcceptedSpellIsReleasedWithItsRateAndCoolsDownByKind) {
    struct Case {
        SpellType spell;
        float rate;
        bool coolsDown;
    };
    // The last column is not the same as having an icon: DefaultAttack has an icon but never cools
    // down, None has one and does, and Move has neither.
    const std::vector<Case> cases = {
        {SpellType::DefaultAttack, 51.0f, false}, {SpellType::Lighting, 101.0f, true}, {SpellType::Water, 101.3f, true},
        {SpellType::Fire, 101.0f, true},          {SpellType::Move, 101.0f, false},    {SpellType::None, 51.0f, true},
    };
    // One selector goes through all cases, so each case must end with its cool-down complete or it
    // would disturb the next.
    for (const auto& c : cases) {
        const std::string name(SpellTypeName(c.spell));
        SCOPED_TRACE(name);
        released.clear();
        log->clear();
        accept(c.spell);
        EXPECT_EQ(selector->ActiveSpell, c.spell);
        const bool hasIcon = c.spell != SpellType::Move;
        // A missing icon is only logged; the release below is still expected for Move.
        EXPECT_EQ(logged("you image is null"), !hasIcon);
        if (hasIcon) test::expectNear(icon(name).color, kGreen, 1e-6f);

        // Releasable 0.1 s after the acceptance: the seventh frame at 60 frames a second.
        EXPECT_EQ(untilRelease(), 7) << logText();
        ASSERT_EQ(released.size(), 1u);
        EXPECT_FLOAT_EQ(released[0].rate, c.rate);
        EXPECT_EQ(released[0].spell, c.spell);
        EXPECT_TRUE(logged("User tapped"));
        EXPECT_TRUE(logged("Phone is Vibrated"));
        EXPECT_EQ(selector->ActiveSpell, SpellType::None);
        EXPECT_FALSE(selector->availableForRelease);
        EXPECT_EQ(selector->coolingDown(c.spell), c.coolsDown);
        if (hasIcon) {
            // The two spells that never cool down get their colour back in the frame of the release.
            if (c.coolsDown)
                test::expectNear(icon(name).color, kGreen, 1e-6f);
            else
                test::expectNear(icon(name).color, kIconColour, 1e-6f);
        }
        frames(1);  // the cool-down routine completes after this frame's updates
        EXPECT_FALSE(selector->coolingDown(c.spell));
        if (hasIcon) test::expectNear(icon(name).color, kIconColour, 1e-6f);
        EXPECT_EQ(logged("Spell: Cool Down is Complete"), c.coolsDown && hasIcon);
        // The extra frame must not release again, which shows that a release uses up the
        // availability.
        EXPECT_EQ(released.size(), 1u);
    }
}

TEST_F(Selector, SpellIsRefusedUntilItsCoolDownRoutineHasResumed) {
    accept(SpellType::Fire);
    ASSERT_EQ(untilRelease(), 7);
    // In the frame of the release, after the updates.
    surface->ClearStrokes();
    // No frame has passed since the release, so the cool-down is still on and the spell is
    // refused.
    accept(SpellType::Fire);
    EXPECT_EQ(loggedCount("Spell: Is Currently Cool Down"), 1);
    EXPECT_EQ(selector->ActiveSpell, SpellType::None);
    // In the per-frame updates of the next frame, before the routine resumes.
    raiser->spell = SpellType::Fire;
    // The raiser's update falls between the start of the frame and the resuming of the routine,
    // the last moment at which Fire is still refused.
    frames(1);
    EXPECT_EQ(loggedCount("Spell: Is Currently Cool Down"), 2);
    EXPECT_EQ(selector->ActiveSpell, SpellType::None);
    // A refusal must not start the release delay either; a pending call would later release None.
    EXPECT_FALSE(selector->IsInvoking("ResetSpell"));
    // After it resumed: accepted again. A refusal never touched the selection or another spell.
    accept(SpellType::Lighting);
    EXPECT_EQ(selector->ActiveSpell, SpellType::Lighting);
    // Fire replaces the selected Lighting, and the unchanged count below confirms that it was not
    // refused this time.
    accept(SpellType::Fire);
    EXPECT_EQ(selector->ActiveSpell, SpellType::Fire);
    EXPECT_EQ(loggedCount("Spell: Is Currently Cool Down"), 2);
}

TEST_F(Selector, ReleaseWaitsUntilThePointerIsOffTheInterfaceAndTheLevelHasStarted) {
    struct Case {
        const char* name;
        bool overInterface;
        bool levelStarted;
    };
    for (const auto& c :
         std::vector<Case>{{"pointer on an interface panel", true, true}, {"level not started", false, false}}) {
        SCOPED_TRACE(c.name);
        released.clear();
        // The point (100, 450) lies inside the panel. In the second case the pointer stays off the
        // interface, so only the level flag holds the release back.
        if (c.overInterface) pointerAt(100, 450);
        manager->LevelStarted = c.levelStarted;
        accept(SpellType::Fire);
        // Thirty frames are far more than the seven the delay needs, so what blocks the release is
        // the condition and not the timer.
        frames(30);
        EXPECT_TRUE(released.empty());
        EXPECT_TRUE(selector->availableForRelease);
        EXPECT_EQ(selector->IsPointerOverUIElement(), c.overInterface);
        pointerAt(600, 300);
        manager->LevelStarted = true;
        // The delay ran out long ago and availability was kept, so the release follows in the very
        // next frame.
        EXPECT_EQ(untilRelease(), 1);
        frames(1);  // the cool-down completes
    }
}

TEST_F(Selector, LaterAcceptanceReplacesTheSelectionAndALateResetReleasesNone) {
    accept(SpellType::Lighting);
    frames(2);
    accept(SpellType::Water);  // a second "ResetSpell" is now pending
    // The first timer, due at frame 7, was started 2 frames before Water was accepted. It makes
    // the current selection releasable, so Water goes after 5 frames instead of 7.
    EXPECT_EQ(untilRelease(), 5);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].spell, SpellType::Water);
    EXPECT_FLOAT_EQ(released[0].rate, 101.3f);
    // The second timer falls due 7 frames after Water's acceptance, 2 frames after the first
    // release. The selection is None by then, and None is released with its own rate.
    EXPECT_EQ(untilRelease(), 2);
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[1].spell, SpellType::None);
    EXPECT_FLOAT_EQ(released[1].rate, 51.0f);
    EXPECT_EQ(loggedCount("Phone is Vibrated"), 2);
}

TEST_F(Selector, ResetButtonClearsEveryCoolDownAndHidesTheLoadingImages) {
    accept(SpellType::Fire);
    frames(3);
    accept(SpellType::Lighting);
    // Fire's timer is 3 frames old, so it fires after 4 more and releases Lighting, the spell
    // selected at that moment.
    ASSERT_EQ(untilRelease(), 4);
    // The cool-down lasts only until the next frame, so the click has to follow without a step;
    // otherwise the button would have nothing to clear.
    ASSERT_TRUE(selector->coolingDown(SpellType::Lighting));
    ASSERT_TRUE(resetButton->Click());
    EXPECT_FALSE(selector->coolingDown(SpellType::Lighting));
    // The button hides its own object along with the loading images.
    EXPECT_FALSE(resetButton->object().activeSelf());
    for (const char* name : {"None", "DefaultAttack", "Lighting", "Water", "Fire"}) {
        EXPECT_FALSE(loading(name).activeSelf()) << name;
        EXPECT_FLOAT_EQ(loading(name).GetComponent<engine::ui::Image>()->fillAmount(), 1.0f) << name;
    }
}

TEST_F(Selector, HandsFollowTheHeldPointerAndReturnWhenItIsLetGo) {
    // The component pointer is fetched before the press, because the test reads its enabled state
    // both while the pointer is held and after it is let go.
    auto* hands = engine.Find("/Player Hands")->GetComponent<engine::Animator>();
    auto& rest = *engine.Find("/HandsRest");
    pointer().pointerDown(700, 400);
    frames(1);
    EXPECT_FALSE(hands->enabled());
    // While the pointer is held the hands hang under the pivot at local zero, so turning the pivot
    // carries them along.
    EXPECT_EQ(originalHands->parent(), pivot);
    test::expectNear(originalHands->transform().localPosition, glm::vec3(0.0f), 1e-5f);
    const auto* cam = engine::Camera::main(engine);
    // The sphere sits under the pointer at a depth of 4 from the camera, and the pivot then looks
    // at it.
    test::expectNear(sphere->transform().position(), cam->ScreenToWorldPoint(700, 400, 4), 1e-4f);
    const glm::vec3 toSphere = glm::normalize(sphere->transform().position() - pivot->transform().position());
    test::expectNear(pivot->transform().forward(), toSphere, 1e-4f);
    // The first child gets the OffsetY of 30 degrees as its own turn about y, on top of the
    // pivot's direction.
    test::expectNear(pivot->transform().GetChild(0)->localEulerAngles(), glm::vec3(0, 30, 0), 1e-3f);

    pointer().pointerUp(700, 400);
    frames(1);
    EXPECT_TRUE(hands->enabled());
    EXPECT_EQ(originalHands->parent(), &rest);
    // The local position is restored as well as the parent, so repeated holds do not shift the
    // hands from their rest.
    test::expectNear(originalHands->transform().localPosition, glm::vec3(0.5f, 0, 0), 1e-5f);
}

// Only None .. Move have a cool-down and a rate; any other value is refused, not read out of range.
TEST_F(Selector, ValueWithoutACoolDownSlotIsRefused) {
    // Custom has the value 6, just past the last slot; -1 and 40 cover values below the range and
    // far above it.
    for (auto value : {SpellType::Custom, static_cast<SpellType>(-1), static_cast<SpellType>(40)}) {
        accept(value);
        EXPECT_EQ(selector->ActiveSpell, SpellType::None);
    }
    for (const char* text :
         {"PatternExtension: the spell 6 cannot be selected", "PatternExtension: the spell -1 cannot be selected",
          "PatternExtension: the spell 40 cannot be selected"})
        EXPECT_TRUE(log->contains(text, engine::LogLevel::Error)) << text;
    // Ten frames exceed the seven of the delay, so a timer started by a refused value would have
    // shown itself as a release.
    frames(10);
    EXPECT_TRUE(released.empty());
}

TEST_F(Selector, DisabledSelectorHearsNoFigure) {
    // The event is static and is still raised while the selector is disabled. Enabling it again
    // must restore its hearing, which the second half checks.
    selector->setEnabled(false);
    accept(SpellType::Fire);
    EXPECT_EQ(selector->ActiveSpell, SpellType::None);
    selector->setEnabled(true);
    accept(SpellType::Fire);
    EXPECT_EQ(selector->ActiveSpell, SpellType::Fire);
}

}  // namespace
