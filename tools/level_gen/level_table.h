#pragma once
// The level table (assets/levels.json): the kinds of things that stand on platforms and, one entry a
// level, its path spacing and its platforms with what stands on each. BuildLevelScene turns an entry
// into the objects of its scene file, from the shared templates.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace level_gen {

// A kind of thing a platform holds: the template it instances, the platform's container it goes in
// ("Enemies", "Obstacles" or "Patterns"; "Platform" for the platform itself, where it is not among
// what the platform waits to see cleared), its height above the floor, its turn, the values it sets
// on the copy and the figure that answers it (shown in the level's figure row).
struct Kind {
    std::string name;
    std::string templateName;
    std::string parent;
    double height = 0.0;
    std::vector<double> rotation;  // Euler degrees; empty: the template's own
    nlohmann::ordered_json set;    // null: nothing set
    std::string figure;            // empty: answered by spells alone
};

// "Kind x z" or "Kind x y z": where a thing stands on its platform, in the platform's own frame.
struct Placement {
    std::string kind;
    double x = 0.0;
    double z = 0.0;
    bool hasY = false;
    double y = 0.0;
};

struct Level {
    int number = 1;  // the scene is "Level <number>"
    std::string comment;
    double spacing = 16.0;  // distance between platforms along the straight path
    double unlock = 1.0;    // how far the win panel's unlock bar fills; a full bar opens the next spell
    std::vector<std::vector<Placement>> platforms;
};

struct LevelTable {
    std::map<std::string, Kind> kinds;
    std::vector<Level> levels;  // "Level 1" first
};

struct TableLoad {
    LevelTable table;
    std::string error;  // empty when the table was read whole
    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Reads the table; an unknown kind, a malformed placement, an unlock target outside 0..1 or a
// platform-less level is an error that names the level and the entry.
[[nodiscard]] TableLoad ParseLevelTable(const std::string& text);

// The figures a level asks for, in order of first appearance (at most four: the figure row's slots).
[[nodiscard]] std::vector<std::string> LevelFigures(const LevelTable& table, const Level& level);

// The scene file of a level, as an ordered JSON document. Its label in play reads "Level <number>".
[[nodiscard]] nlohmann::ordered_json BuildLevelScene(const LevelTable& table, const Level& level);

}  // namespace level_gen
