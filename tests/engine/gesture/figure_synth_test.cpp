/*
 * Draws figures and scribbles from seeds and checks what other tests and measurements rely on: a
 * seed repeats its drawing exactly, and the drawing keeps to the place, duration and stroke count
 * asked for. The synthesizer returns timed strokes; ToFigure drops the times where only the shapes
 * are compared.
 */
#include "engine/gesture/figure_synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::gesture {
namespace {

PatternHandle TwoStrokeCross() { return MakePattern("Cross", {{{{0, 0}, {100, 100}}, {{100, 0}, {0, 100}}}}); }

TEST(FigureSynth, SameSeedSameDrawingOtherSeedOtherDrawing) {
    const PatternHandle cross = TwoStrokeCross();
    const Figure a = ToFigure(SynthesizeFigure(*cross, 42));
    EXPECT_EQ(a, ToFigure(SynthesizeFigure(*cross, 42)));
    EXPECT_NE(a, ToFigure(SynthesizeFigure(*cross, 43)));
    EXPECT_EQ(ToFigure(SynthesizeScribble(7)), ToFigure(SynthesizeScribble(7)));
    EXPECT_NE(ToFigure(SynthesizeScribble(7)), ToFigure(SynthesizeScribble(8)));
}

TEST(FigureSynth, DrawsANaturalStrokeInTheRequestedPlaceAndTime) {
    const PatternHandle line = MakePattern("Line", {{{{0, 0}, {200, 0}}}});
    const SynthSettings settings{.center = {500, 300}, .size = 100, .duration = 0.4f, .sampleRate = 60};
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        const TimedFigure drawn = SynthesizeFigure(*line, seed, settings);
        ASSERT_EQ(drawn.size(), 1u);
        const TimedStroke& s = drawn[0];
        // 24 intervals fit into 0.4 s at 60 Hz; the limit of 20 leaves some room.
        ASSERT_GE(s.size(), 20u);  // 0.4 s at 60 Hz
        EXPECT_FLOAT_EQ(s.front().t, 0.0f);
        EXPECT_NEAR(s.back().t, 0.4f, 1e-5f);
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_TRUE(std::isfinite(s[i].x) && std::isfinite(s[i].y));
            if (i > 0) {
                EXPECT_GT(s[i].t, s[i - 1].t);
            }
            // Within the stretched, tilted, wobbling figure around the centre.
            EXPECT_LT(std::abs(s[i].x - 500.0f), 80.0f);
            // The line is flat, so its height comes only from tilt and wobble; along x, half its
            // length of 100 already takes 50 of the 80 allowed.
            EXPECT_LT(std::abs(s[i].y - 300.0f), 60.0f);
        }
    }
}

TEST(FigureSynth, StrokesKeepTheirCountAndLeaveAGapBetweenThem) {
    const PatternHandle cross = TwoStrokeCross();
    // The duration covers the gap too: with 0.1 s between them, the two strokes share the
    // remaining 0.4 s.
    const SynthSettings settings{.duration = 0.5f, .strokeGap = 0.1f};
    const TimedFigure drawn = SynthesizeFigure(*cross, 3, settings);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[1].front().t - drawn[0].back().t, 0.1f, 1e-5f);
    EXPECT_NEAR(drawn[1].back().t, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine::gesture
