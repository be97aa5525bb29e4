/*
 * Tests the generator that turns a table of levels into scene documents. One test regenerates the
 * scenes from the committed table and compares them with the committed files, so a change to
 * either side alone shows up. The others feed small tables made here, which share one set of
 * kinds, and check where things are placed and which message a faulty entry gives. They go through
 * two entrances: parsing and building a single level to look inside its scene, or the whole
 * generation to see its error.
 */
#include "level_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "scene_writer.h"

namespace level_gen {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

const fs::path kAssets = fs::path(SPELLWALK_SOURCE_DIR) / "assets";

// Reads the bytes unchanged. A file that cannot be opened reads as an empty string, which then
// fails in the parser rather than here.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LevelTable, TheCommittedLevelScenesAreTheTablesOutput) {
    const Generation g = GenerateLevels(readFile(kAssets / "levels.json"));
    ASSERT_TRUE(g.ok()) << g.error;
    // One entry for each level of the build list.
    const auto project = nlohmann::json::parse(readFile(kAssets / "project.json"));
    std::size_t levels = 0;
    // The space in "Level " is part of the test: a scene whose name merely begins with "Level" is
    // not counted.
    for (const auto& s : project.at("scenes")) levels += s.get<std::string>().starts_with("Level ") ? 1 : 0;
    EXPECT_EQ(g.scenes.size(), levels);
    // One failure is added per stale scene, so a single run names them all.
    for (const std::string& name : StaleScenes(g, kAssets / "scenes"))
        ADD_FAILURE() << "assets/scenes/" << name << ".json is not the table's output: run build/default/level_gen";
}

// Each kind is here for a case below: Crate has no template of its own and a default height,
// Marked Walker carries overrides and a figure. The kinds with a figure ask for five different
// ones between them, one more than the figure row holds.
const char* const kKinds = R"("kinds": {
  "Walker": {"template": "enemies/Walker", "parent": "Enemies", "rotation": [0, 180, 0]},
  "Marked Walker": {"template": "enemies/Walker", "parent": "Enemies", "set": {"": {"Enemy": {"useCustomSpell": true}}}, "figure": "Enemy_Dragon"},
  "Crate": {"parent": "Obstacles", "height": 0.5},
  "Boxes": {"parent": "Patterns", "figure": "Custom_Box"},
  "Door": {"parent": "Patterns", "figure": "Custom_Door"},
  "Trap": {"parent": "Patterns", "figure": "Custom_Trap"},
  "Fire Wall": {"parent": "Patterns", "figure": "Custom_Water"}})";

// Wraps level entries, separated by commas, into a whole table with the kinds above, so a case
// spells out just the levels it is about.
std::string table(const std::string& levels) { return std::string("{") + kKinds + R"(, "levels": [)" + levels + "]}"; }

// Two platforms with a spacing of 10 show the layout: they stand at 8 and 18, each 2 before its
// path point at 10 and 20, and the end stands at 26, 4 before the last point at 30. The expected
// values are ordered_json, which compares objects with their keys in order, so these checks also
// pin the order in which keys are written.
TEST(LevelTable, ALevelIsLaidAlongItsPathFromItsEntry) {
    const TableLoad load = ParseLevelTable(table(
        R"({"comment": "two", "spacing": 10, "unlock": 0.5, "platforms": [["Walker -1.5 6", "Walker 1.5 6", "Crate 2 0.7 1"], ["Boxes 0 3", "Marked Walker 0 6"]]})"));
    ASSERT_TRUE(load.ok()) << load.error;
    const ordered_json scene = BuildLevelScene(load.table, load.table.levels[0]);
    EXPECT_EQ(scene["comment"], "two");
    const ordered_json& objects = scene["objects"];
    const ordered_json* level = nullptr;
    // The level object is found by name, with an empty default for objects that have none. The
    // pointer leads into `scene`, which must stay unchanged while it is used.
    for (const auto& o : objects)
        if (o.value("name", "") == "Level") level = &o;
    ASSERT_NE(level, nullptr);
    EXPECT_EQ((*level)["components"][0]["platformManagers"],
              ordered_json::parse(R"(["/Level/Platform 1", "/Level/Platform 2"])"));
    // The children come in a fixed order that the indices below rely on: the path, the platforms
    // in table order, then the end.
    const ordered_json& children = (*level)["children"];
    // The straight path from 0 to the last point, a platform every `spacing`, the end before the last point.
    EXPECT_EQ(children[0]["components"][0]["points"],
              ordered_json::parse("[[0, 1, 0], [0, 1, 10], [0, 1, 20], [0, 1, 30]]"));
    EXPECT_EQ(children[1]["position"], ordered_json::parse("[0, 0, 8]"));
    EXPECT_EQ(children[2]["position"], ordered_json::parse("[0, 0, 18]"));
    EXPECT_EQ(children[3], ordered_json::parse(R"({"template": "Game End", "position": [0, 1, 26]})"));
    // Two of a kind on a platform are numbered; a kind's height applies unless the entry gives one.
    EXPECT_EQ(
        children[1]["children"][0],
        ordered_json::parse(
            R"({"template": "enemies/Walker", "name": "Walker 1", "parent": "Enemies", "position": [-1.5, 0, 6], "rotation": [0, 180, 0]})"));
    EXPECT_EQ(children[1]["children"][1]["name"], "Walker 2");
    // Three numbers are x, height and z, so 0.7 replaces the kind's 0.5; two numbers are x and z.
    // Being the one Crate on its platform it gets no numbered name, and its template falls back to
    // the kind's own name.
    EXPECT_EQ(children[1]["children"][2],
              ordered_json::parse(R"({"template": "Crate", "parent": "Obstacles", "position": [2, 0.7, 1]})"));
    EXPECT_EQ(children[2]["children"][1]["set"], ordered_json::parse(R"({"": {"Enemy": {"useCustomSpell": true}}})"));
    // The label in play names the level, its win fills the unlock bar to the level's target; the
    // figure row shows the figures it asks for, in order.
    EXPECT_EQ(objects[8]["set"], ordered_json::parse(R"({"PlayerUI/Level Label": {"Text": {"text": "Level 1"}},
        "Win/Unlock Bar": {"playerExperience": {"unlockSpellIndex": 0.5}}})"));
    const ordered_json& row = objects[8]["children"];
    // Five things are placed, yet the row has two entries: Walker and Crate have no figure and
    // take no slot.
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0]["parent"], "Figure Row/Slot 1");
    EXPECT_EQ(row[0]["set"]["Pattern"]["PatternPreview"]["patternId"], "Custom_Box");
    EXPECT_EQ(row[1]["set"]["Pattern"]["PatternPreview"]["patternId"], "Enemy_Dragon");

    // The written text reads back as the same document.
    EXPECT_EQ(ordered_json::parse(FormatScene(scene)), scene);
}

// The expected text is searched for within the error, so a case may give just the start of a
// longer message.
TEST(LevelTable, AFaultyEntryIsRefusedNamingItsLevel) {
    struct Case {
        std::string text;
        const char* error;
    };
    // A sound first level, so the case that puts a faulty one after it proves that the message
    // counts levels from 1 and names the right one.
    const std::string ok = R"({"platforms": [["Walker 0 6"]]})";
    for (
        const Case& c : {
            Case{"[1, 2]", "the level table is not a JSON object"},
            Case{table(ok + R"(, {"platforms": [["Orc 0 6"]]})"), "Level 2: \"Orc 0 6\" names an unknown kind \"Orc\""},
            Case{table(R"({"platforms": [["Walker 6"]]})"), "Level 1: \"Walker 6\" wants a kind and its place"},
            Case{table(R"({"platforms": []})"), "Level 1: has no platforms"},
            Case{table(R"({"spacing": 3, "platforms": [["Walker 0 6"]]})"),
                 "Level 1: platforms stand at least 8 apart"},
            Case{table(R"({"unlock": 1.5, "platforms": [["Walker 0 6"]]})"), "Level 1: unlock is the fraction"},
            Case{table(R"({"unlock": -0.5, "platforms": [["Walker 0 6"]]})"), "Level 1: unlock is the fraction"},
            Case{
                table(
                    R"({"platforms": [["Boxes 0 3"], ["Door 0 3"], ["Trap 0 3"], ["Fire Wall 0 3"], ["Marked Walker 0 6"]]})"),
                "Level 1: asks for more figures than the figure row has slots (4)"},
            Case{R"({"kinds": {"Rock": {"parent": "Floor"}}, "levels": []})", "kind \"Rock\" wants a parent"},
        }) {
        const Generation g = GenerateLevels(c.text);
        EXPECT_NE(g.error.find(c.error), std::string::npos) << c.text << "\n gave: " << g.error;
        // One bad entry refuses the whole table: the sound Level 1 of the second case yields no
        // scene either.
        EXPECT_TRUE(g.scenes.empty());
    }
}

}  // namespace
}  // namespace level_gen
