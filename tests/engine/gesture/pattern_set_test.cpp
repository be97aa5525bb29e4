#include "engine/gesture/pattern_set.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/gesture/recognizer.h"
#include "tests/support/temp_dir.h"

namespace engine::gesture {
namespace {

const std::filesystem::path kFigures = std::filesystem::path(SPELLWALK_SOURCE_DIR) / "assets" / "figures";

TEST(PatternSet, TheGameFigureSetLoadsWithItsIds) {
    const PatternSetLoad load = LoadPatternDirectory(kFigures);
    ASSERT_TRUE(load.ok()) << load.error;
    // Spell figures are named exactly after the spells; obstacle answers contain "Custom", one per
    // gesture-locked obstacle kind; custom-enemy answers contain "Enemy" and not "Custom".
    for (const char* id : {"DefaultAttack", "Lighting", "Water", "Fire", "Move", "Custom_Water", "Custom_Box",
                           "Custom_Door", "Custom_Trap", "Enemy_Dragon"}) {
        const PatternHandle p = load.set.Find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_FALSE(p->templates().empty()) << id;
    }
    EXPECT_EQ(load.set.size(), 10u);
    EXPECT_EQ(load.set.Find("fire"), nullptr);  // ids are case-sensitive

    // The default attack is one straight leg; the bolt has three legs.
    for (const GestureTemplate& t : load.set.Find("DefaultAttack")->templates()) {
        ASSERT_EQ(t.strokes.size(), 1u);
        EXPECT_EQ(t.strokes[0].size(), 2u);
    }
    for (const GestureTemplate& t : load.set.Find("Lighting")->templates()) {
        ASSERT_EQ(t.strokes.size(), 1u);
        EXPECT_EQ(t.strokes[0].size(), 4u);
    }
}

TEST(PatternSet, EachFigureRecognisesItsOwnTemplates) {
    const PatternSetLoad load = LoadPatternDirectory(kFigures);
    ASSERT_TRUE(load.ok()) << load.error;
    const Recognizer recognizer(load.set);
    for (const PatternHandle& p : load.set.patterns()) {
        for (const GestureTemplate& t : p->templates()) {
            const RecognitionResult r = recognizer.Recognize(t.strokes);
            EXPECT_EQ(r.id(), p->id());
            EXPECT_NEAR(r.score(), 1.0f, 1e-3f) << p->id();
        }
    }
}

TEST(PatternSet, WritingAndReadingBackKeepsThePattern) {
    const PatternHandle p =
        MakePattern("Custom_Box", {{{{0, 0}, {10.5f, 0}, {10.5f, 20}}}, {{{0, 0}, {0, 5}}, {{1, 1}, {4, 4}}}},
                    {.rotations = {-15.0f, 15.0f}, .minimumScore = 0.8f});
    ASSERT_NE(p, nullptr);
    const PatternLoad back = ParsePattern(PatternToJson(*p, "made in a test"), "memory");
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.pattern->id(), "Custom_Box");
    ASSERT_EQ(back.pattern->templates().size(), 2u);
    EXPECT_EQ(back.pattern->templates()[0].strokes, p->templates()[0].strokes);
    EXPECT_EQ(back.pattern->templates()[1].strokes, p->templates()[1].strokes);
    EXPECT_EQ(back.pattern->options().rotations, p->options().rotations);
    EXPECT_FLOAT_EQ(back.pattern->options().minimumScore, 0.8f);
    EXPECT_EQ(back.pattern->matchTemplates().size(), 6u);  // each template upright and turned twice
}

TEST(PatternSet, BadFilesAreRejectedWithTheFileAndTheProblem) {
    struct Case {
        const char* text;
        const char* message;  // expected part of the error
    };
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
        {R"({"id": "A", "minimumScore": 2, "templates": [{"strokes": [[[0,0],[1,1]]]}]})", "\"minimumScore\" must be"},
    };
    for (const Case& c : cases) {
        const PatternLoad load = ParsePattern(c.text, "broken.json");
        EXPECT_FALSE(load.ok()) << c.text;
        EXPECT_EQ(load.pattern, nullptr) << c.text;
        EXPECT_NE(load.error.find("figures: broken.json: "), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.message), std::string::npos) << load.error;
    }
}

class PatternFolder : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) { dir_.write(name, text); }
    test::TempDir dir_{"spellwalk-figures"};
    const std::filesystem::path& folder_ = dir_.path();
};

constexpr const char* kLineFile = R"({"id": "Line", "templates": [{"strokes": [[[0,0],[9,0]]]}]})";

TEST_F(PatternFolder, LoadsEveryJsonFileInNameOrder) {
    Write("b.json", kLineFile);
    Write("a.json", R"({"id": "Vee", "templates": [{"strokes": [[[0,0],[5,9],[9,0]]]}]})");
    Write("notes.txt", "not a figure");
    const PatternSetLoad load = LoadPatternDirectory(folder_);
    ASSERT_TRUE(load.ok()) << load.error;
    ASSERT_EQ(load.set.size(), 2u);
    EXPECT_EQ(load.set.patterns()[0]->id(), "Vee");
    EXPECT_EQ(load.set.patterns()[1]->id(), "Line");
}

TEST_F(PatternFolder, OneBadFileOrADuplicateIdFailsTheWholeFolder) {
    Write("a.json", kLineFile);
    Write("b.json", kLineFile);
    PatternSetLoad load = LoadPatternDirectory(folder_);
    EXPECT_FALSE(load.ok());
    EXPECT_TRUE(load.set.empty());
    EXPECT_NE(load.error.find("b.json: id \"Line\" is already defined in"), std::string::npos) << load.error;

    std::filesystem::remove(folder_ / "b.json");
    Write("c.json", "{ broken");
    load = LoadPatternDirectory(folder_);
    EXPECT_TRUE(load.set.empty());
    EXPECT_NE(load.error.find("c.json: not valid JSON"), std::string::npos) << load.error;
}

TEST_F(PatternFolder, MissingOrEmptyFolderIsAnError) {
    EXPECT_NE(LoadPatternDirectory(folder_).error.find("holds no .json figure files"), std::string::npos);
    EXPECT_NE(LoadPatternDirectory(folder_ / "nowhere").error.find("is not a folder"), std::string::npos);
    EXPECT_NE(LoadPatternFile(folder_ / "nowhere.json").error.find("cannot be opened"), std::string::npos);
}

}  // namespace
}  // namespace engine::gesture
