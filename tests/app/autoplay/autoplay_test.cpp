// The autoplay player from a fresh profile: every level finished at a large frame time, and a level
// that runs out of time stops the play and is reported; human drawings from a folder of gesture
// logs, a rejected one drawn again.
#include "app/autoplay/autoplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "app/autoplay/figure_samples.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A drawing of each figure but the dragon's and the bolt: logs of the unistroke data set (its
// layout, subject and speed folders) and a straight leg named as a recording names it.
const fs::path kSamples = fs::path(SPELLWALK_SOURCE_DIR) / "tests" / "app" / "autoplay" / "samples";

TEST(Autoplay, AFreshProfileFinishesAllTwentyLevels) {
    app::AutoplayOptions options;
    options.dt = 0.05;
    std::ostringstream progress;
    const app::AutoplayResult r = app::autoplay(options, progress);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.allFinished()) << progress.str();
    ASSERT_EQ(r.levels.size(), 20u);
    // A fresh profile opens Water at Level 3, Fire at Level 5 and Move at Level 7: the player casts
    // each only once it is open, and uses each of them somewhere.
    const std::map<std::string, int> opensAt{{"Water", 3}, {"Fire", 5}, {"Move", 7}};
    std::map<std::string, int> drawn;
    int coins = 0;
    for (const app::LevelPlay& l : r.levels) {
        SCOPED_TRACE("Level " + std::to_string(l.level));
        EXPECT_GT(l.casts, 0);
        EXPECT_GT(l.coins, coins) << "each finished level pays";
        coins = l.coins;
        for (const auto& [figure, count] : l.figures) {
            drawn[figure] += count;
            if (auto it = opensAt.find(figure); it != opensAt.end())
                EXPECT_GE(l.level, it->second) << figure << " cast before it opens";
        }
    }
    for (const auto& [spell, level] : opensAt) EXPECT_GT(drawn[spell], 0) << spell << " never cast";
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
    std::ostringstream brief;
    app::printAutoplayBrief(r, brief);
    EXPECT_EQ(brief.str().rfind("Level 1 was NOT finished (0 finished before it) in 0 min 5 s of play: ", 0), 0u)
        << brief.str();
}

TEST(Autoplay, HumanSamplesDriveALevelToItsEnd) {
    app::AutoplayOptions options;
    options.dt = 0.05;
    options.levels = 1;
    options.samples = kSamples;
    std::ostringstream progress, notes;
    const app::AutoplayResult r = app::autoplay(options, progress, notes);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.allFinished()) << progress.str() << notes.str();
    EXPECT_GT(r.levels.at(0).casts, 0);
    EXPECT_NE(notes.str().find("autoplay: drawing from " + kSamples.string() + ": Custom_Box 1, Custom_Door 1, "),
              std::string::npos)
        << notes.str();
    EXPECT_NE(notes.str().find("autoplay: left out the logs of no figure: arrow 1\n"), std::string::npos)
        << notes.str();
    // Every obstacle and spell of the level but the bolt was a human drawing.
    for (const char* figure : {"Custom_Box", "Custom_Water", "Custom_Door", "Custom_Trap", "DefaultAttack"})
        EXPECT_EQ(notes.str().find(std::string("no samples of ") + figure), std::string::npos) << notes.str();
}

TEST(Autoplay, ARejectedSampleIsDrawnAgainAndABrokenLogCostsOnlyItself) {
    test::TempDir dir{"autoplay-samples"};
    fs::copy(kSamples, dir.path(), fs::copy_options::recursive);
    // A door drawn as a straight leg, which the recognizer does not take for the door's figure.
    std::string line = "<Gesture Name=\"Custom_Door99\">\n";
    for (int i = 0; i <= 30; ++i)
        line +=
            "  <Point X=\"" + std::to_string(100 + 10 * i) + "\" Y=\"200\" T=\"" + std::to_string(10 * i) + "\" />\n";
    dir.write("Custom_Door99.xml", line + "</Gesture>\n");
    dir.write("broken01.xml", "<Gesture Name=\"broken01\"><Point X=\"oops\" Y=\"1\" /></Gesture>");

    // A seed whose round of door drawings starts with the straight leg.
    app::AutoplayOptions options;
    options.dt = 0.05;
    options.levels = 1;
    options.samples = dir.path();
    bool found = false;
    for (uint64_t seed = 1; seed < 64 && !found; ++seed) {
        std::vector<std::string> warnings;
        std::string error;
        auto samples = app::FigureSamples::load(dir.path(), {"Custom_Door"}, seed, warnings, error);
        ASSERT_TRUE(samples) << error;
        found = samples->next("Custom_Door")->name == "Custom_Door99";
        options.session.seed = seed;
    }
    ASSERT_TRUE(found) << "no seed below 64 draws the straight leg first";

    std::ostringstream progress, notes;
    const app::AutoplayResult r = app::autoplay(options, progress, notes);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.allFinished()) << progress.str() << notes.str();
    EXPECT_GE(r.levels.at(0).rejected, 1) << progress.str();
    EXPECT_NE(notes.str().find("autoplay: left out gesture log: " + (dir / "broken01.xml").string() + ": "),
              std::string::npos)
        << notes.str();
}

}  // namespace
