#include <cmath>
#include <limits>
#include <string>

#include "surface_fixture.h"

namespace engine::gesture::testing {
namespace {

using Type = input::TimedPointerEvent::Type;

class Playback : public SurfaceFixture {};

TEST_F(Playback, EventsReachTheInputInTheFrameAfterTheirTime) {
    auto& in = *engine.service<input::Input>();
    player->play(
        {{Type::Down, 10, 10, 0.0}, {Type::Move, 20, 20, 0.01}, {Type::Move, 30, 30, 0.02}, {Type::Up, 40, 40, 0.05}});
    EXPECT_EQ(player->pending(), 3u);  // the down is queued at once
    // What the input reports in each frame.
    struct Frame {
        glm::vec2 position;
        bool held;
    };
    const Frame frames[] = {
        {{10, 10}, true},   // t = 0: queued at once
        {{20, 20}, true},   // 0.01 passed during the first frame
        {{30, 30}, true},   // 0.02 during the second
        {{40, 40}, false},  // 0.05 reached at the end of the third (3 / 60 s)
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        engine.step(kDt);
        EXPECT_EQ(in.pointerPosition(), frames[i].position) << "frame " << i;
        EXPECT_EQ(in.pointerHeld(), frames[i].held) << "frame " << i;
    }
    EXPECT_FALSE(player->busy());

    // A second sequence played while one runs starts when that one ends.
    player->play({{Type::Down, 1, 1, 0.0}, {Type::Up, 1, 1, 0.1}});
    player->play({{Type::Down, 2, 2, 0.0}, {Type::Up, 2, 2, 0.1}});
    EXPECT_EQ(player->pending(), 3u);
    int downs = 0;
    for (int i = 0; i < 20; ++i) {
        engine.step(kDt);
        downs += in.pointerWentDown() ? 1 : 0;
    }
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(in.pointerPosition(), glm::vec2(2, 2));
}

TEST_F(Playback, FiguresAreFittedIntoTheRectangleWithYUp) {
    // An "L" 100 wide and 200 tall, y down: from the top-left down, then right.
    const TimedFigure figure{{{0, 0, 0.0f}, {0, 200, 0.1f}, {100, 200, 0.2f}}};
    const auto events = PointerEventsInRect(figure, {100, 50, 600, 400}, 0.5f);
    // The larger side (200) spans half the smaller side of the rectangle (200 px): scale 1.
    const std::vector<input::TimedPointerEvent> expected = {{Type::Down, 350, 350, 0.0},
                                                            {Type::Move, 350, 150, 0.1},
                                                            {Type::Move, 450, 150, 0.2},
                                                            {Type::Up, 450, 150, 0.2}};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, expected[i].type) << i;
        EXPECT_FLOAT_EQ(events[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(events[i].y, expected[i].y) << i;
        EXPECT_NEAR(events[i].t, expected[i].t, 1e-6) << i;
    }
    EXPECT_TRUE(PointerEventsInRect({}, {0, 0, 10, 10}).empty());
    EXPECT_TRUE(PointerEventsInRect({{}, {}}, {0, 0, 10, 10}).empty());
}

TEST_F(Playback, RecordedSamplesKeepTheirTiming) {
    GestureSample sample;
    sample.points = {{0, 0}, {10, 0}, {10, 10}};
    sample.times = {5000, 5100, 5250};
    const TimedFigure f = TimedFigureOf(sample);
    ASSERT_EQ(f.size(), 1u);
    ASSERT_EQ(f[0].size(), 3u);
    EXPECT_FLOAT_EQ(f[0][1].t, 0.1f);
    EXPECT_FLOAT_EQ(f[0][2].t, 0.25f);
    sample.times.clear();
    EXPECT_FLOAT_EQ(TimedFigureOf(sample)[0][2].t, 2.0f / 120.0f);
}

TEST_F(Playback, AnUntimedLogIsDrawnAtTheFallbackPace) {
    // A circle of 60 points without times: played one point per 1/120 s, over about 30 frames,
    // not all in one frame.
    std::string xml = "<Gesture Name=\"circle01\">";
    for (int i = 0; i < 60; ++i) {
        const double a = i * 2 * 3.14159265358979 / 59;
        xml += "<Point X=\"" + std::to_string(100 + 50 * std::cos(a)) + "\" Y=\"" +
               std::to_string(100 + 50 * std::sin(a)) + "\" />";
    }
    xml += "</Gesture>";
    const GestureLogLoad load = ParseGestureLog(xml, "untimed.xml");
    ASSERT_TRUE(load.ok()) << load.error;
    DrawingSurface& s = makeSurface();
    draw(s, TimedFigureOf(load.sample));
    int frames = 0;
    while (player->busy() && frames < 100) {
        engine.step(kDt);
        ++frames;
    }
    EXPECT_GE(frames, 28);
    playOut(30);
    EXPECT_EQ(s.lastResult().id(), "Circle");
}

TEST_F(Playback, EventsWithTimesOrPositionsThatAreNotFiniteAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(player->play({{Type::Down, 1, 1, 0.0}, {Type::Up, 1, 1, inf}}));
    EXPECT_FALSE(player->play({{Type::Down, nan, 1, 0.0}, {Type::Up, 1, 1, 0.1}}));
    EXPECT_FALSE(player->busy());
    // Nothing of them blocks what comes next.
    EXPECT_TRUE(player->play({{Type::Down, 1, 1, 0.0}, {Type::Up, 2, 2, 0.05}}));
    for (int i = 0; i < 5; ++i) engine.step(kDt);
    EXPECT_FALSE(player->busy());
    EXPECT_EQ(engine.service<input::Input>()->pointerPosition(), glm::vec2(2, 2));
}

}  // namespace
}  // namespace engine::gesture::testing
