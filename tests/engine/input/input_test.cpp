/*
 * Feeds pointer, touch and key events to the input system and checks what a frame reports after
 * each engine step. Events go either to the scripted source or, as hand-built SDL events, to the
 * window source, and wait there until the next step samples them. Press and release edges then
 * show for that one frame, while position and held state carry over. An event must therefore be
 * sent before the frame() call that is meant to show it. The SDL fixture extends the scripted one,
 * so both sources can feed the same frame.
 */
#include "engine/input/input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/scripted_input_source.h"
#include "engine/input/sdl_input_source.h"

namespace engine::input {
namespace {

// Gathers a frame's whole pointer state so that one EXPECT_EQ covers it, which also catches a
// field that changed when it should not have. Positions compare exactly, without a tolerance.
struct Pointer {
    bool held, down, up;
    glm::vec2 position;
    int touches;
    friend bool operator==(const Pointer&, const Pointer&) = default;
};
// GoogleTest finds this operator through the argument's namespace and uses it to print both sides
// of a failed comparison.
std::ostream& operator<<(std::ostream& o, const Pointer& p) {
    return o << "held=" << p.held << " down=" << p.down << " up=" << p.up << " at " << p.position.x << ","
             << p.position.y << " touches=" << p.touches;
}

class InputTest : public ::testing::Test {
protected:
    // The step comes first because it does the sampling; reading before it would return the
    // previous frame's state. Each call therefore uses up one frame of edges.
    Pointer frame() {
        engine.step(1.0f / 60);
        return {input.pointerHeld(), input.pointerWentDown(), input.pointerWentUp(), input.pointerPosition(),
                input.touchCount()};
    }
    // Members are initialised in declaration order, so the engine has to stay above the references
    // taken from it.
    Engine engine;
    Input& input = Input::install(engine);
    ScriptedInputSource& script = input.scripted();
};

TEST_F(InputTest, ScriptedPointerEdgesLastOneFrame) {
    EXPECT_EQ(frame(), (Pointer{false, false, false, {0, 0}, 0}));
    script.pointerDown(10, 20);
    EXPECT_EQ(frame(), (Pointer{true, true, false, {10, 20}, 1}));
    EXPECT_EQ(frame(), (Pointer{true, false, false, {10, 20}, 1}));
    script.pointerMove(30, 40);
    EXPECT_EQ(frame(), (Pointer{true, false, false, {30, 40}, 1}));
    script.pointerUp(35, 45);
    EXPECT_EQ(frame(), (Pointer{false, false, true, {35, 45}, 0}));
    EXPECT_EQ(frame(), (Pointer{false, false, false, {35, 45}, 0}));  // the position stays

    // A tap within one frame shows both edges and ends released.
    script.pointerDown(1, 2);
    script.pointerUp(1, 2);
    EXPECT_EQ(frame(), (Pointer{false, true, true, {1, 2}, 0}));
    EXPECT_EQ(input.pointerDownPosition(), glm::vec2(1, 2));
}

TEST_F(InputTest, SamplingHappensOncePerFrame) {
    script.pointerDown(5, 5);
    engine.step(1.0f / 60);
    input.sample();  // a second sampling in the same frame keeps the edges
    EXPECT_TRUE(input.pointerWentDown());
    script.pointerUp(5, 5);
    input.sample();
    EXPECT_TRUE(input.pointerHeld());  // the release waits for the next frame
    engine.step(1.0f / 60);
    EXPECT_TRUE(input.pointerWentUp());
}

TEST_F(InputTest, KeysWentDownThisFrameOnly) {
    EXPECT_TRUE(script.key("space"));
    EXPECT_TRUE(script.key("Escape"));
    EXPECT_FALSE(script.key("enter"));
    // The unknown name was refused without being queued, so only the two accepted keys wait for
    // the step.
    EXPECT_EQ(script.pending(), 2u);
    engine.step(1.0f / 60);
    EXPECT_TRUE(input.keyWentDown(Key::Space));
    EXPECT_TRUE(input.keyWentDown(Key::Escape));
    EXPECT_FALSE(input.keyWentDown(Key::Home));
    engine.step(1.0f / 60);
    EXPECT_FALSE(input.keyWentDown(Key::Space));
    // Key names match whatever their case: "space", "Escape" and "HOME" are all accepted.
    EXPECT_EQ(Input::keyFromName("HOME"), Key::Home);
}

// The window source, fed hand-made SDL events (no window or display needed).
class SdlSourceTest : public InputTest {
protected:
    // The constructor body runs after the member initialisers, so sdl already points to a source
    // here although it is declared further down.
    SdlSourceTest() { input.setSource(sdl); }
    // Coordinates are window pixels with y growing downwards, as SDL reports them. The branch
    // fills the union member that belongs to the event type, and which can mark an event as made
    // up from a touch.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
        }
        sdl->handleEvent(e);
    }
    // SDL gives finger positions as fractions of the window with y downwards, so 0.25, 0.5 in an
    // 800 x 600 window becomes 200, 300 for the pointer.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
        sdl->handleEvent(e);
    }
    void key(SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        sdl->handleEvent(e);
    }
    // The size matters to the expected values: y is flipped against the height, so a mouse y of
    // 100 is reported as 600 - 100 = 500.
    std::shared_ptr<SdlInputSource> sdl = std::make_shared<SdlInputSource>(800, 600);
};

TEST_F(SdlSourceTest, MouseIsThePointerWithYFlipped) {
    mouse(SDL_MOUSEMOTION, 100, 100);
    EXPECT_EQ(frame(), (Pointer{false, false, false, {100, 500}, 0}));  // hover moves the pointer
    mouse(SDL_MOUSEBUTTONDOWN, 100, 0);
    EXPECT_EQ(frame(), (Pointer{true, true, false, {100, 600}, 0}));  // the mouse is not a touch
    mouse(SDL_MOUSEBUTTONUP, 200, 600);
    EXPECT_EQ(frame(), (Pointer{false, false, true, {200, 0}, 0}));
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // made up from a touch: dropped
    EXPECT_FALSE(frame().down);
}

// A window with a script: the script's events do not take the device away, and come first.
TEST_F(SdlSourceTest, TheScriptAndTheDeviceAreSampledTogether) {
    script.pointerDown(10, 20);
    EXPECT_EQ(frame(), (Pointer{true, true, false, {10, 20}, 1}));
    script.pointerUp(10, 20);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    // Both edges show because the release and the press fall in one frame, and held follows the
    // last event, the mouse press. The touch count drops to 0 since the script's touch ended and a
    // mouse adds none.
    EXPECT_EQ(frame(), (Pointer{true, true, true, {100, 500}, 0}));  // released by the script, then the mouse
    mouse(SDL_MOUSEBUTTONUP, 120, 100);
    script.key(Key::Home);
    EXPECT_EQ(frame(), (Pointer{false, false, true, {120, 500}, 0}));
    EXPECT_TRUE(input.keyWentDown(Key::Home));
}

TEST_F(SdlSourceTest, FirstTouchDrivesThePointer) {
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    EXPECT_EQ(frame(), (Pointer{true, true, false, {200, 300}, 1}));
    finger(SDL_FINGERDOWN, 8, 0.75f, 0.75f);
    finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    EXPECT_EQ(frame(), (Pointer{true, false, false, {200, 300}, 2}));  // a second finger only counts
    finger(SDL_FINGERUP, 7, 0.5f, 1.0f);
    // Lifting the first finger releases the pointer even though finger 8 is still down; the
    // pointer is not handed over to it. The release point is 0.5 * 800 = 400 and 600 - 1.0 * 600 =
    // 0.
    EXPECT_EQ(frame(), (Pointer{false, false, true, {400, 0}, 1}));
    finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    EXPECT_EQ(frame().touches, 0);
}

TEST_F(SdlSourceTest, EveryMotionOfThePointerBetweenFramesIsKept) {
    using Kind = Input::PointerStep::Kind;
    // Reduces the steps to kind and position so that a frame's list can be compared, order
    // included, with a literal one.
    const auto steps = [&] {
        std::vector<std::pair<Kind, glm::vec2>> out;
        for (const auto& s : input.pointerSteps()) out.push_back({s.kind, s.position});
        return out;
    };
    // A fast mouse stroke whose whole path falls between two frames, then a new press.
    mouse(SDL_MOUSEMOTION, 10, 0);  // hover: not a step
    mouse(SDL_MOUSEBUTTONDOWN, 10, 100);
    mouse(SDL_MOUSEMOTION, 20, 100);
    mouse(SDL_MOUSEMOTION, 30, 110);
    mouse(SDL_MOUSEBUTTONUP, 40, 120);
    mouse(SDL_MOUSEMOTION, 50, 130);  // hover again
    mouse(SDL_MOUSEBUTTONDOWN, 60, 140);
    frame();
    // Seven events give five steps, as the two hover motions leave none. Each y is 600 minus the
    // mouse's, for example 600 - 110 = 490.
    EXPECT_EQ(steps(), (std::vector<std::pair<Kind, glm::vec2>>{{Kind::Down, {10, 500}},
                                                                {Kind::Move, {20, 500}},
                                                                {Kind::Move, {30, 490}},
                                                                {Kind::Up, {40, 480}},
                                                                {Kind::Down, {60, 460}}}));
    frame();
    EXPECT_TRUE(steps().empty());
    // A second finger's motion is not the pointer's.
    mouse(SDL_MOUSEBUTTONUP, 60, 140);
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.75f, 0.75f);
    finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    frame();
    // The mouse was still held from the stroke above, so its release comes first, at 600 - 140 =
    // 460. Finger 8 adds nothing, although its motion arrived before finger 7's.
    EXPECT_EQ(steps(), (std::vector<std::pair<Kind, glm::vec2>>{
                           {Kind::Up, {60, 460}}, {Kind::Down, {200, 300}}, {Kind::Move, {400, 300}}}));
}

TEST_F(SdlSourceTest, KeysAndResize) {
    key(SDLK_SPACE);
    key(SDLK_AC_BACK);
    key(SDLK_a);
    key(SDLK_HOME, /*repeat=*/true);
    engine.step(1.0f / 60);
    EXPECT_TRUE(input.keyWentDown(Key::Space));
    // The back key of the device is reported as Escape.
    EXPECT_TRUE(input.keyWentDown(Key::Escape));
    // An auto-repeat of a held key does not count as a new press.
    EXPECT_FALSE(input.keyWentDown(Key::Home));

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1000;
    e.window.data2 = 1000;
    sdl->handleEvent(e);
    mouse(SDL_MOUSEMOTION, 0, 0);
    // The flip uses the new height at once: y 0 becomes 1000, where the old height would give 600.
    EXPECT_EQ(frame().position, glm::vec2(0, 1000));
}

}  // namespace
}  // namespace engine::input
