/*
 * Checks the seeded random ranges and the frame clock with fixed input, a seed of 42 and steps of
 * 0.5 s, so the results repeat from run to run.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"

TEST(Random, SeededRangesAreReproducibleAndInBounds) {
    engine::Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // Both generators must make the same calls in the same order; an extra draw on one would
        // shift its later values.
        const int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);  // the upper bound is exclusive
        sawLow |= x == 0;
        sawHigh |= x == 2;
        const float f = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
}

TEST(Time, DeltaGameAndUnscaledTimeFollowTheScale) {
    engine::Engine e;
    e.step(0.5f);
    EXPECT_EQ(e.time().frameCount, 1);
    EXPECT_DOUBLE_EQ(e.time().time, 0.5);
    e.setTimeScale(0.0f);
    e.step(0.5f);
    EXPECT_FLOAT_EQ(e.deltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(e.time().time, 0.5);
    EXPECT_DOUBLE_EQ(e.time().unscaledTime, 1.0);
    e.setTimeScale(2.0f);
    e.step(0.5f);
    // 0.5 s at scale 2 gives a delta of 1.0, and game time goes from 0.5 to 1.5.
    EXPECT_FLOAT_EQ(e.deltaTime(), 1.0f);
    EXPECT_DOUBLE_EQ(e.time().time, 1.5);
    e.setTimeScale(-1.0f);  // refused
    EXPECT_FLOAT_EQ(e.timeScale(), 2.0f);
}
