// The autoplay player from a fresh profile: every level finished at a large frame time, and a level
// that runs out of time stops the play and is reported.
#include "app/autoplay/autoplay.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(Autoplay, AFreshProfileFinishesAllTwentyLevels) {
    app::AutoplayOptions options;
    options.dt = 0.05;
    std::ostringstream progress;
    const app::AutoplayResult r = app::autoplay(options, progress);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.allFinished()) << progress.str();
    ASSERT_EQ(r.levels.size(), 20u);
    int coins = 0;
    for (const app::LevelPlay& l : r.levels) {
        SCOPED_TRACE("Level " + std::to_string(l.level));
        EXPECT_GT(l.casts, 0);
        EXPECT_GT(l.coins, coins) << "each finished level pays";
        coins = l.coins;
    }
    EXPECT_NE(progress.str().find("Level 20: finished in "), std::string::npos) << progress.str();
}

TEST(Autoplay, ALevelNotFinishedInTimeEndsThePlayAndShowsInTheSummary) {
    app::AutoplayOptions options;
    options.dt = 0.05;
    options.levelSeconds = 5.0;  // too short for Level 1's first platform
    std::ostringstream progress, summary;
    const app::AutoplayResult r = app::autoplay(options, progress);
    ASSERT_EQ(r.levels.size(), 1u);
    EXPECT_FALSE(r.allFinished());
    EXPECT_NE(progress.str().find("Level 1: NOT finished in 5.0 s"), std::string::npos) << progress.str();
    app::printAutoplaySummary(r, summary);
    EXPECT_NE(summary.str().find("    1        NO"), std::string::npos) << summary.str();
    EXPECT_NE(summary.str().find("total   NOT all"), std::string::npos) << summary.str();
}

}  // namespace
