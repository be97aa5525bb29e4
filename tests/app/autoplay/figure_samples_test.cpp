// Human drawings for the autoplay player: which log draws which figure, the seeded order a figure's
// samples go round in, and the folders refused.
#include "app/autoplay/figure_samples.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/temp_dir.h"

namespace {

const std::vector<std::string> kFigures{"DefaultAttack", "Lighting", "Water", "Custom_Box", "Enemy_Dragon"};

// A log of a short stroke, as the data set and `play --record` write them.
std::string logXml(const std::string& name) {
    return "<Gesture Name=\"" + name +
           "\" Subject=\"2\">\n"
           "  <Point X=\"0\" Y=\"0\" T=\"0\" /><Point X=\"50\" Y=\"40\" T=\"100\" /><Point X=\"100\" Y=\"0\" "
           "T=\"200\" />\n</Gesture>\n";
}

TEST(FigureSamples, LogsDrawTheFigureTheirNameOrTheirDataSetClassGives) {
    test::TempDir dir{"figure-samples"};
    dir.write("Lighting01.xml", logXml("Lighting01"));       // named after the figure, as a recording keeps it
    dir.write("Custom_Box03.xml", logXml("Custom_Box03"));   // a figure with an underscore and a number
    dir.write("s02/fast/circle01.xml", logXml("circle01"));  // the data set's class of Water, folders deep
    dir.write("s02/fast/circle02.xml", logXml("circle02"));
    dir.write("s03/slow/star07.xml", logXml("star07"));         // Enemy_Dragon
    dir.write("s02/fast/arrow01.xml", logXml("arrow01"));       // a class no figure is made of
    dir.write("unrecognised01.xml", logXml("unrecognised01"));  // what a recording names a refused figure
    dir.write("Fire01.xml", logXml("Fire01"));                  // a figure the set has not: left out
    dir.write("broken01.xml", "<Gesture Name=\"broken01\"><Point X=\"1\" /></Gesture>");
    dir.write("notes.txt", "not a log");
    std::vector<std::string> warnings;
    std::string error;
    auto samples = app::FigureSamples::load(dir.path(), kFigures, 1, warnings, error);
    ASSERT_TRUE(samples) << error;
    EXPECT_EQ(samples->counts(), "Custom_Box 1, Enemy_Dragon 1, Lighting 1, Water 2");
    EXPECT_EQ(samples->leftOut(), (std::map<std::string, int>{{"Fire", 1}, {"arrow", 1}, {"unrecognised", 1}}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("broken01.xml"), std::string::npos) << warnings[0];
    EXPECT_EQ(samples->next("DefaultAttack"), nullptr);
    ASSERT_NE(samples->next("Enemy_Dragon"), nullptr);
    EXPECT_EQ(samples->next("Enemy_Dragon")->name, "star07");
}

TEST(FigureSamples, AFigureGoesRoundItsSamplesInAnOrderOfTheSeed) {
    test::TempDir dir{"figure-samples"};
    for (int i = 1; i <= 6; ++i)
        dir.write("circle0" + std::to_string(i) + ".xml", logXml("circle0" + std::to_string(i)));
    const auto round = [&](uint64_t seed) {
        std::vector<std::string> warnings, names;
        std::string error;
        auto samples = app::FigureSamples::load(dir.path(), kFigures, seed, warnings, error);
        EXPECT_TRUE(samples) << error;
        for (int i = 0; i < 12 && samples; ++i) names.push_back(samples->next("Water")->name);
        return names;
    };
    const auto first = round(1);
    EXPECT_EQ(first, round(1));
    EXPECT_EQ(std::set<std::string>(first.begin(), first.begin() + 6).size(), 6u) << "each once before any again";
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 6, first.begin() + 6));
    std::set<std::vector<std::string>> orders;
    for (uint64_t seed = 1; seed <= 8; ++seed) orders.insert(round(seed));
    EXPECT_GT(orders.size(), 1u) << "the seed chooses the order";
}

TEST(FigureSamples, AFolderWithoutADrawingOfAFigureIsRefusedInOneLineNamingIt) {
    test::TempDir dir{"figure-samples"};
    dir.write("empty/.keep", "");
    dir.write("file.xml", logXml("Water01"));
    dir.write("unreadable/Water01.xml", "<Gesture>");
    dir.write("other/arrow01.xml", logXml("arrow01"));
    struct Case {
        std::string folder;
        std::string error;
        size_t warnings;
    };
    const std::string none =
        ": no readable gesture log of a game figure (files such as Lighting01.xml, or the unistroke data set's "
        "circle01.xml)";
    const std::vector<Case> cases{
        {"missing", ": no such folder", 0},
        {"file.xml", ": not a folder", 0},
        {"empty", none, 0},
        {"unreadable", none, 1},
        {"other", none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_FALSE(app::FigureSamples::load(dir / c.folder, kFigures, 1, warnings, error));
        EXPECT_EQ(error, "--samples " + (dir / c.folder).string() + c.error);
        EXPECT_EQ(warnings.size(), c.warnings);
    }
}

}  // namespace
