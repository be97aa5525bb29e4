/*
 * Checks the figure file format in both directions and the loading of whole folders. Patterns are
 * written to JSON and parsed back in memory, broken texts must be refused with a message that
 * leads to the spot, and a temporary folder shows how LoadPatternDirectory combines files: it
 * keeps what is good, collects one error for each file it refuses and goes on.
 */
#include "engine/gesture/pattern_set.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace engine::gesture {
namespace {

TEST(PatternSet, WritingAndReadingBackKeepsThePattern) {
    // One template has a single stroke, the other two strokes, and both optional settings are
    // given, so the round trip covers every nesting level and option used here.
    const PatternHandle p =
        MakePattern("Bracket", {{{{0, 0}, {10.5f, 0}, {10.5f, 20}}}, {{{0, 0}, {0, 5}}, {{1, 1}, {4, 4}}}},
                    {.rotations = {-15.0f, 15.0f}, .threshold = 0.8f});
    ASSERT_NE(p, nullptr);
    const PatternLoad back = ParsePattern(PatternToJson(*p, "made in a test"), "memory");
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.pattern->id(), "Bracket");
    ASSERT_EQ(back.pattern->templates().size(), 2u);
    // Strokes are compared exactly, not within a tolerance: writing may not round a coordinate.
    EXPECT_EQ(back.pattern->templates()[0].strokes, p->templates()[0].strokes);
    EXPECT_EQ(back.pattern->templates()[1].strokes, p->templates()[1].strokes);
    EXPECT_EQ(back.pattern->options().rotations, p->options().rotations);
    // Stops here if the threshold was lost, since the next line dereferences it.
    ASSERT_TRUE(back.pattern->options().threshold.has_value());
    EXPECT_FLOAT_EQ(*back.pattern->options().threshold, 0.8f);
    EXPECT_EQ(back.pattern->matchTemplates().size(), 6u);  // each template upright and turned twice
}

TEST(PatternSet, BadFilesAreRejectedWithTheFileAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;  // expected part of the error
    };
    // Positions in the messages count from 0: templates[1].strokes[0][1] is the second point of
    // the first stroke in the second template. The number 1e300 is valid JSON but too large for a
    // float, so the parser has to check the range itself. Two equal points give a figure without
    // extent, which could not be scaled.
    const std::vector<Case> cases = {
        {"{ \"id\": \"A\", ", "not valid JSON"},
        {"[1, 2]", "expected a JSON object"},
        {R"({"templates": [{"strokes": [[[0,0],[1,1]]]}]})", "\"id\" must be a non-empty string"},
        {R"({"id": "", "templates": [{"strokes": [[[0,0],[1,1]]]}]})", "\"id\" must be a non-empty string"},
        {R"({"id": "A"})", "\"templates\" must be a non-empty array"},
        {R"({"id": "A", "templates": []})", "\"templates\" must be a non-empty array"},
        {R"({"id": "A", "templates": [{"strokes": []}]})", "templates[0].strokes: expected a non-empty array"},
        {R"({"id": "A", "templates": [{"strokes": [[[0,0],[1,1]]]}, {"strokes": [[[0,0],[1]]]}]})",
         "templates[1].strokes[0][1]: expected a point [x, y]"},
        {R"({"id": "A", "templates": [{"strokes": [[[0,0],["1",1]]]}]})", "templates[0].strokes[0][1]"},
        {R"({"id": "A", "templates": [{"strokes": [[[0,0],[1e300,1]]]}]})", "finite floats"},
        {R"({"id": "A", "templates": [{"strokes": [[[3,3],[3,3]]]}]})", "templates[0]: the strokes have no extent"},
        {R"({"id": "A", "templates": [{"strokes": [[[0,0],[1,1]]], "x": 1}]})",
         "templates[0]: expected an object with only"},
        {R"({"id": "A", "colour": "red", "templates": [{"strokes": [[[0,0],[1,1]]]}]})", "unknown key \"colour\""},
        {R"({"id": "A", "rotations": [400], "templates": [{"strokes": [[[0,0],[1,1]]]}]})", "\"rotations\" must be"},
        {R"({"id": "A", "threshold": 2, "templates": [{"strokes": [[[0,0],[1,1]]]}]})", "\"threshold\" must be"},
        {R"({"id": "A", "templates": [{"strokes": [[[0,0],null]]}]})", "templates[0].strokes[0][1]: expected a point"},
    };
    for (const Case& c : cases) {
        const PatternLoad load = ParsePattern(c.text, "broken.json");
        EXPECT_FALSE(load.ok()) << c.text;
        // A refused text leaves no half-built pattern behind, only the error.
        EXPECT_EQ(load.pattern, nullptr) << c.text;
        EXPECT_NE(load.error.find("figures: broken.json: "), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.message), std::string::npos) << load.error;
    }
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder of its
// own.
class PatternFolder : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) { dir_.write(name, text); }
    test::TempDir dir_{"spellwalk-figures"};
    // Has to stay below dir_: members are initialised in the order of declaration, and this
    // reference is taken from dir_.
    const std::filesystem::path& folder_ = dir_.path();
};

constexpr const char* kLineFile = R"({"id": "Line", "templates": [{"strokes": [[[0,0],[9,0]]]}]})";

// File names decide the order. The files are written in the opposite order, and sorting by id
// would put "Line" before "Vee", so neither of these could pass by accident.
TEST_F(PatternFolder, LoadsEveryJsonFileInNameOrder) {
    Write("b.json", kLineFile);
    Write("a.json", R"({"id": "Vee", "templates": [{"strokes": [[[0,0],[5,9],[9,0]]]}]})");
    Write("notes.txt", "not a figure");
    const PatternSetLoad load = LoadPatternDirectory(folder_);
    ASSERT_TRUE(load.ok()) << load.error();
    // The text file is passed over without an error, as ok() has just shown.
    ASSERT_EQ(load.set.size(), 2u);
    EXPECT_EQ(load.set.patterns()[0]->id(), "Vee");
    EXPECT_EQ(load.set.patterns()[1]->id(), "Line");
}

TEST_F(PatternFolder, ABadFileOrADuplicateIdCostsOnlyThatFigure) {
    Write("a.json", kLineFile);
    // The same id as in a.json. The first file in name order keeps the id and the later one is
    // refused.
    Write("b.json", kLineFile);
    Write("c.json", "{ broken");
    // What an export of a log with a NaN point once wrote: JSON has no NaN, so it became null.
    Write("d.json", R"({"id": "Nan", "templates": [{"strokes": [[[0,0],[null,1]]]}]})");
    Write("e.json", R"({"id": "Vee", "templates": [{"strokes": [[[0,0],[5,9],[9,0]]]}]})");
    const PatternSetLoad load = LoadPatternDirectory(folder_);
    // A failed load can still carry a usable set: ok() only tells whether every file was taken, so
    // callers may report the errors and go on with the rest.
    EXPECT_FALSE(load.ok());
    ASSERT_EQ(load.set.size(), 2u);
    EXPECT_EQ(load.set.patterns()[0]->id(), "Line");
    EXPECT_EQ(load.set.patterns()[1]->id(), "Vee");
    // The errors follow the order of the files, b, c, d, which the indices below depend on.
    ASSERT_EQ(load.errors.size(), 3u) << load.error();
    EXPECT_NE(load.errors[0].find("b.json: id \"Line\" is already defined in"), std::string::npos) << load.errors[0];
    EXPECT_NE(load.errors[1].find("c.json: not valid JSON"), std::string::npos) << load.errors[1];
    EXPECT_NE(load.errors[2].find("d.json: templates[0].strokes[0][1]"), std::string::npos) << load.errors[2];
}

TEST_F(PatternFolder, MissingOrEmptyFolderIsAnError) {
    // The folder exists but nothing was written to it, which gives another message than a folder
    // that is not there.
    EXPECT_NE(LoadPatternDirectory(folder_).error().find("holds no .json figure files"), std::string::npos);
    EXPECT_NE(LoadPatternDirectory(folder_ / "nowhere").error().find("is not a folder"), std::string::npos);
    EXPECT_NE(LoadPatternFile(folder_ / "nowhere.json").error.find("cannot be opened"), std::string::npos);
}

}  // namespace
}  // namespace engine::gesture
