/*
 * Drives tweens by stepping an engine with chosen frame times, then checks the values they write,
 * the callbacks they fire and how many stay active. The tween service is installed on the engine
 * and moves its tweens during engine.step, so time passes only when a test steps it. Most tests
 * share a fixture, while the ease curves and loop modes are tables run by parameterised suites.
 * Easing is mostly set to linear so that the expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_service.h"

namespace engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    // This reference is initialised from the engine, so the engine must stay declared above it:
    // members are built in the order of declaration.
    TweenService& tweens = TweenService::install(engine);

    // Steps until the given time is covered. The margin of 1e-4 keeps rounding in the sum from
    // adding a step, so run(1.5f) makes six steps of 0.25; a dt that does not divide the time
    // evenly runs past it.
    void run(float seconds, float dt = 0.25f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) engine.step(dt);
    }
};

TEST_F(TweenTest, ValueTweenReportsEachStepAndCompletesOnce) {
    std::vector<float> seen;
    int completions = 0;
    Tween t =
        tweens.Value(0.0f, 10.0f, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
            ++completions;
        });
    run(1.5f);
    // Four steps cover the one-second tween. The remaining two must write nothing, and the start
    // value itself is not reported.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float value = 0.0f;
    (void)tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    engine.step(0.5f);
    // Halfway, the curve gives 1 - (1 - 0.5)^2 = 0.75, where a linear tween would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

struct EaseCase {
    Ease ease;
    float half;  // value at t = 0.5
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, EndsAreExactAndMiddleMatches) {
    const EaseCase c = GetParam();
    EXPECT_NEAR(evaluateEase(c.ease, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.half, 1e-4f);
    EXPECT_NEAR(evaluateEase(c.ease, 1.0f), 1.0f, 1e-5f);
}

// The Out value is 1 minus the In value of the same family: InQuart has 0.5^4 = 0.0625 and
// OutQuart 0.9375. Back and Elastic leave the range from 0 to 1 on purpose. Every InOut row
// expects 0.5, so the middle does not tell those curves apart.
INSTANTIATE_TEST_SUITE_P(Kinds, EaseTable,
                         ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InQuad, 0.25f},
                                           EaseCase{Ease::OutQuad, 0.75f}, EaseCase{Ease::InOutQuad, 0.5f},
                                           EaseCase{Ease::InCubic, 0.125f}, EaseCase{Ease::OutCubic, 0.875f},
                                           EaseCase{Ease::InOutCubic, 0.5f}, EaseCase{Ease::InQuart, 0.0625f},
                                           EaseCase{Ease::OutQuart, 0.9375f}, EaseCase{Ease::InOutQuart, 0.5f},
                                           EaseCase{Ease::InSine, 0.292893f}, EaseCase{Ease::OutSine, 0.707107f},
                                           EaseCase{Ease::InOutSine, 0.5f}, EaseCase{Ease::InExpo, 0.03125f},
                                           EaseCase{Ease::OutExpo, 0.96875f}, EaseCase{Ease::InOutExpo, 0.5f},
                                           EaseCase{Ease::InCirc, 0.133975f}, EaseCase{Ease::OutCirc, 0.866025f},
                                           EaseCase{Ease::InOutCirc, 0.5f}, EaseCase{Ease::InBack, -0.0876975f},
                                           EaseCase{Ease::OutBack, 1.0876975f}, EaseCase{Ease::InOutBack, 0.5f},
                                           EaseCase{Ease::InElastic, -0.015625f}, EaseCase{Ease::OutElastic, 1.015625f},
                                           EaseCase{Ease::InOutElastic, 0.5f}, EaseCase{Ease::InBounce, 0.234375f},
                                           EaseCase{Ease::OutBounce, 0.765625f}, EaseCase{Ease::InOutBounce, 0.5f}),
                         [](const auto& info) {
                             // The name is looked up by the enum's numeric value, so the name
                             // table must keep the order of the enum. Test names must also be
                             // unique within the suite.
                             return std::string(EnumNames<Ease>::names[static_cast<size_t>(info.param.ease)]);
                         });

// One loop setting and the state expected after stepping; a loop count of -1 repeats without end.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    float seconds;  // game time stepped
    float value;    // linear 0 -> 1 over 1 s per loop
    bool completed;
};

class LoopTable : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopTable, ValueAfterSteppingMatches) {
    const LoopCase c = GetParam();
    Engine engine;
    auto& tweens = TweenService::install(engine);
    // Starts outside the range from 0 to 1, so a tween that never wrote would be noticed.
    float value = -1.0f;
    bool completed = false;
    (void)tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnComplete([&] { completed = true; });
    for (float t = 0.0f; t < c.seconds - 1e-4f; t += 0.25f) engine.step(0.25f);
    EXPECT_NEAR(value, c.value, 1e-5f);
    EXPECT_EQ(completed, c.completed);
}

// Yoyo plays every second pass backwards: at 1.25 s the second pass is a quarter done and the
// value is 1 - 0.25 = 0.75. An even count therefore ends at 0 and an odd one at 1. Restart ends on
// 1 at 2.0 s and does not wrap to 0.
INSTANTIATE_TEST_SUITE_P(Loops, LoopTable,
                         ::testing::Values(LoopCase{"RestartSecondPass", 2, LoopType::Restart, 1.5f, 0.5f, false},
                                           LoopCase{"RestartEnds", 2, LoopType::Restart, 2.0f, 1.0f, true},
                                           LoopCase{"YoyoComingBack", 2, LoopType::Yoyo, 1.25f, 0.75f, false},
                                           LoopCase{"YoyoEndsAtStart", 2, LoopType::Yoyo, 2.0f, 0.0f, true},
                                           LoopCase{"YoyoOddCountEndsAtEnd", 3, LoopType::Yoyo, 3.0f, 1.0f, true},
                                           LoopCase{"ForeverRestart", -1, LoopType::Restart, 10.25f, 0.25f, false},
                                           LoopCase{"ForeverYoyo", -1, LoopType::Yoyo, 3.25f, 0.75f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, TransformTweensMoveTheirAxisOnly) {
    SceneObject& o = engine.CreateObject("Panel");
    o.transform().localPosition = {5, 6, 7};
    (void)tweens.LocalMoveX(o.transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
    (void)tweens.ScaleY(o.transform(), 0.0f, 1.0f).SetEase(Ease::Linear);
    engine.step(0.5f);
    // X goes from 5 to 1, so it is at 3 halfway, while y keeps its 6.
    EXPECT_FLOAT_EQ(o.transform().localPosition.x, 3.0f);
    EXPECT_FLOAT_EQ(o.transform().localPosition.y, 6.0f);
    EXPECT_EQ(o.transform().localScale, glm::vec3(1.0f, 0.5f, 1.0f));
    (void)tweens.Scale(o.transform(), glm::vec3(3.0f), 0.5f).SetEase(Ease::OutBounce);
    engine.step(0.5f);
    // The ScaleY tween reaches its end value of 0 in this same step, yet y comes out as 3: the
    // write of the tween made later lands last.
    EXPECT_EQ(o.transform().localScale, glm::vec3(3.0f));
}

TEST_F(TweenTest, SequencePlaysLegsInOrderAndRestartsFromItsStart) {
    SceneObject& hand = engine.CreateObject("Hand");
    hand.transform().localPosition = {0, 0, 0};
    std::vector<float> calls;
    Sequence seq = tweens.CreateSequence();
    // Append starts after what is already there, and Join runs beside the leg before it. One pass
    // thus lasts 2 s: move and stretch until 1 s, then the callback, then the second move.
    seq.Append(tweens.LocalMove(hand.transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .Join(tweens.ScaleY(hand.transform(), 2.0f, 1.0f).SetEase(Ease::Linear))
        .AppendCallback([&] { calls.push_back(hand.transform().localPosition.x); })
        .Append(tweens.LocalMove(hand.transform(), {1, 4, 0}, 1.0f).SetEase(Ease::Linear));
    seq.SetLoops(-1, LoopType::Restart).Pause();
    EXPECT_EQ(tweens.activeCount(), 1u);  // the parts belong to the sequence

    run(1.0f);  // paused: waits for Play
    EXPECT_EQ(hand.transform().localPosition, glm::vec3(0.0f));

    seq.Play();
    engine.step(0.5f);
    EXPECT_EQ(hand.transform().localPosition, glm::vec3(0.5f, 0, 0));
    EXPECT_FLOAT_EQ(hand.transform().localScale.y, 1.5f);
    engine.step(1.0f);
    EXPECT_EQ(hand.transform().localPosition, glm::vec3(1, 2, 0));
    // The step went from 0.5 s to 1.5 s, straight across the callback. It still saw x = 1, so the
    // first leg was brought to its end before the callback ran.
    EXPECT_EQ(calls, (std::vector<float>{1.0f}));
    engine.step(1.0f);  // 2.5 s: second pass, rewound to where the first began
    EXPECT_EQ(hand.transform().localPosition, glm::vec3(0.5f, 0, 0));
    EXPECT_FLOAT_EQ(hand.transform().localScale.y, 1.5f);
    EXPECT_EQ(calls.size(), 1u);
    engine.step(0.5f);  // the callback runs again on the second pass
    EXPECT_EQ(calls, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_TRUE(seq.isPlaying());

    seq.Kill();
    engine.step(0.5f);
    // The kill came 1 s into the second pass. The hand stays where that left it, neither finishing
    // the second move nor going back.
    EXPECT_EQ(hand.transform().localPosition, glm::vec3(1, 0, 0));
    EXPECT_FALSE(seq.isActive());
}

TEST_F(TweenTest, YoyoSequenceRunsBack) {
    SceneObject& button = engine.CreateObject("Button");
    bool done = false;
    Sequence seq = tweens.CreateSequence();
    seq.Append(tweens.Scale(button.transform(), {2, 2, 1}, 1.0f).SetEase(Ease::Linear));
    seq.SetLoops(2, LoopType::Yoyo).OnComplete([&] { done = true; });
    engine.step(1.5f);
    // At 1.5 s the second pass is halfway back from 2 to 1, hence 1.5; z was 1 at both ends.
    EXPECT_EQ(button.transform().localScale, glm::vec3(1.5f, 1.5f, 1.0f));
    engine.step(0.5f);
    EXPECT_EQ(button.transform().localScale, glm::vec3(1.0f));
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, KillStopsAndKillCompleteJumpsToTheEnd) {
    float a = 0.0f, b = 0.0f;
    int completions = 0;
    Tween ta = tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    Tween tb = tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { b = v; }).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    engine.step(0.25f);
    ta.Kill();
    tb.Kill(true);
    // Kill(true) writes the end value and fires the completion at once, without a step. The plain
    // Kill does neither, which is why a stays at 0.25 and just one completion is counted.
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(completions, 1);
    run(1.0f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_EQ(completions, 1);
    // The handles are inert now.
    EXPECT_FALSE(ta.isActive());
    // Neither call may revive a tween or complete it again.
    tb.Kill(true);
    ta.SetEase(Ease::InBack).Play();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, RemovedTargetEndsSilently) {
    SceneObject& enemy = engine.CreateObject("Enemy");
    SceneObject& bar = engine.CreateObject("Bar");
    int callbacks = 0;
    Tween scale = tweens.Scale(enemy.transform(), glm::vec3(3.0f), 1.0f).OnComplete([&] { ++callbacks; }).OnUpdate([&] {
        ++callbacks;
    });
    // This tween writes through a lambda and names no object, so SetLink ties its life to the bar;
    // the one above has the enemy's transform as its target.
    Tween linked =
        tweens.Value(0.0f, 1.0f, 1.0f, [&](float) { ++callbacks; }).SetLink(bar).OnComplete([&] { ++callbacks; });
    engine.Destroy(enemy);
    engine.Destroy(bar);
    engine.step(0.25f);  // removal happens at the end of this frame, after the tweens moved
    // Callbacks in the frame of the removal are allowed, so the count is taken after it. The 2 s
    // that follow exceed both durations, so a surviving tween would have moved and completed.
    const int afterFirst = callbacks;
    run(2.0f);
    EXPECT_EQ(callbacks, afterFirst);
    EXPECT_FALSE(scale.isActive());
    EXPECT_FALSE(linked.isActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroFreezesUnlessUnscaled) {
    float scaled = 0.0f, unscaled = 0.0f;
    (void)tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    (void)tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUnscaled(true);
    engine.step(0.25f);
    engine.setTimeScale(0.0f);
    // Two steps of 0.25 s at time scale 0: the unscaled tween goes from 0.25 to 0.75 and the other
    // holds.
    run(0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
    engine.setTimeScale(1.0f);
    engine.step(0.25f);
    // The scaled tween goes on from 0.25 and does not catch up on the frozen time.
    EXPECT_FLOAT_EQ(scaled, 0.5f);
}

TEST_F(TweenTest, DelayAndTweensMadeInCallbacksStartLater) {
    float first = 0.0f, second = -1.0f;
    (void)tweens.Value(0.0f, 1.0f, 0.5f, [&](float v) { first = v; })
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnComplete([&] { (void)tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { second = v; }).SetEase(Ease::Linear); });
    engine.step(0.5f);
    EXPECT_FLOAT_EQ(first, 0.0f);  // still in its delay: nothing written
    engine.step(0.25f);
    // 0.25 s past the delay is half of the 0.5 s duration.
    EXPECT_FLOAT_EQ(first, 0.5f);
    engine.step(0.25f);
    EXPECT_FLOAT_EQ(first, 1.0f);
    EXPECT_FLOAT_EQ(second, -1.0f);  // made in the completion callback: moves from the next frame
    engine.step(0.25f);
    EXPECT_FLOAT_EQ(second, 0.25f);
}

TEST_F(TweenTest, FloatTweenOfAnOwnerReadsItsStartWhenItStarts) {
    struct Gauge : Component {
        float level = 2.0f;
    };
    SceneObject& o = engine.CreateObject("Gauge");
    auto& g = o.AddComponent<Gauge>();
    Tween t =
        tweens
            .Float<Gauge>(
                g.ref<Gauge>(), [](Gauge& x) { return x.level; }, [](Gauge& x, float v) { x.level = v; }, 4.0f, 1.0f)
            .SetEase(Ease::Linear)
            .Pause();
    g.level = 0.0f;  // changed before playing: the tween starts from here
    t.Play();
    engine.step(0.5f);
    // From 0 to 4, halfway is 2. A start read when the tween was made would give 2 + (4 - 2) / 2 =
    // 3.
    EXPECT_FLOAT_EQ(g.level, 2.0f);
    engine.Destroy(g);
    // The component is removed at the end of this frame, after the tweens have moved, so a second
    // step is needed for the tween to find its owner gone.
    engine.step(0.1f);
    engine.step(0.1f);
    EXPECT_FALSE(t.isActive());
}

}  // namespace
}  // namespace engine
