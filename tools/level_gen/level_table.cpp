/*
 * Reads a JSON table of object kinds and levels, and expands a level into the JSON of a playable
 * scene. ParseLevelTable reads the kinds first because each placement is checked against them, and
 * stops at the first error. LevelFigures and BuildLevelScene look kinds up with at(), so a level
 * must be used with the table it was parsed with. Both the figure limit and the scene's figure row
 * rest on LevelFigures.
 */
#include "level_table.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace level_gen {

using nlohmann::ordered_json;

namespace {

constexpr std::size_t kFigureSlots = 4;

// A whole number is written as an integer, so 14 stays "14" and not "14.0".
ordered_json num(double v) {
    // The size limit keeps the cast within range. Infinity fails it and NaN fails the first test,
    // so both go out as doubles.
    if (std::floor(v) == v && std::abs(v) < 1e9) return static_cast<long long>(v);
    return v;
}

ordered_json vec3(double x, double y, double z) { return ordered_json::array({num(x), num(y), num(z)}); }

bool parseNumber(const std::string& s, double& out) {
    std::istringstream in(s);
    in >> out;
    // Requiring the end of the text rejects words that merely begin with a number, such as "16x".
    return !in.fail() && in.eof();
}

std::string parsePlacement(const std::string& entry, const LevelTable& table, Placement& out) {
    std::istringstream in(entry);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    std::vector<double> numbers;
    // Numbers are taken from the back because a kind's name may contain spaces: "Big Rock 2 5"
    // gives 2 and 5, then stops at "Rock". A name ending in a number needs all three coordinates,
    // since "Wall 2 4 7" is read as "Wall" at 2, 4, 7.
    while (!words.empty() && numbers.size() < 3) {
        double v = 0.0;
        if (!parseNumber(words.back(), v)) break;
        numbers.insert(numbers.begin(), v);
        words.pop_back();
    }
    if (numbers.size() < 2) return "\"" + entry + "\" wants a kind and its place: \"Kind x z\" or \"Kind x y z\"";
    std::string kind;
    // Words are rejoined with single spaces, so extra spaces in an entry don't matter.
    for (const std::string& w : words) kind += (kind.empty() ? "" : " ") + w;
    if (!table.kinds.contains(kind)) return "\"" + entry + "\" names an unknown kind \"" + kind + "\"";
    out.kind = kind;
    // First and last are x and z whether two or three numbers were given; only the middle one is
    // optional.
    out.x = numbers.front();
    out.z = numbers.back();
    out.hasY = numbers.size() == 3;
    if (out.hasY) out.y = numbers[1];
    return "";
}

// Returns an empty string on success. A field of the wrong JSON type throws instead, and
// ParseLevelTable turns that into its error text.
std::string parseKind(const std::string& name, const ordered_json& j, Kind& k) {
    if (!j.is_object()) return "kind \"" + name + "\" is not an object";
    k.name = name;
    k.templateName = j.value("template", name);
    // A missing parent becomes "" and is refused below, so the field is mandatory.
    k.parent = j.value("parent", "");
    if (k.parent != "Enemies" && k.parent != "Obstacles" && k.parent != "Patterns" && k.parent != "Platform")
        return "kind \"" + name + "\" wants a parent: Enemies, Obstacles, Patterns or Platform";
    k.height = j.value("height", 0.0);
    if (j.contains("rotation")) {
        k.rotation = j.at("rotation").get<std::vector<double>>();
        if (k.rotation.size() != 3) return "kind \"" + name + "\": rotation wants three angles";
    }
    if (j.contains("set")) k.set = j.at("set");
    k.figure = j.value("figure", "");
    return "";
}

}  // namespace

// On failure `error` is set but the table keeps whatever was read before it, so callers must check
// `error` before using the table.
TableLoad ParseLevelTable(const std::string& text) {
    TableLoad load;
    // The last argument turns parse exceptions off; malformed text yields a discarded value
    // instead.
    const ordered_json doc = ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        load.error = "the level table is not a JSON object";
        return load;
    }
    try {
        // Kept in a named local because items() only refers to the object it walks.
        const ordered_json kinds = doc.value("kinds", ordered_json::object());
        for (const auto& [name, j] : kinds.items()) {
            Kind k;
            if (std::string e = parseKind(name, j, k); !e.empty()) {
                load.error = e;
                return load;
            }
            load.table.kinds.emplace(name, std::move(k));
        }
        // Levels are numbered from 1 by their position, so reordering the table renumbers them.
        int number = 0;
        const ordered_json levels = doc.value("levels", ordered_json::array());
        for (const ordered_json& j : levels) {
            ++number;
            const std::string where = "Level " + std::to_string(number) + ": ";
            Level level;
            level.number = number;
            level.comment = j.value("comment", "");
            level.spacing = j.value("spacing", 16.0);
            if (level.spacing < 8.0) {
                load.error = where + "platforms stand at least 8 apart";
                return load;
            }
            level.unlock = j.value("unlock", 1.0);
            if (!(level.unlock >= 0.0 && level.unlock <= 1.0)) {
                load.error = where + "unlock is the fraction of the unlock bar its win fills, 0 to 1";
                return load;
            }
            const ordered_json platforms = j.value("platforms", ordered_json::array());
            for (const ordered_json& p : platforms) {
                std::vector<Placement> platform;
                for (const ordered_json& entry : p) {
                    // A fresh placement per entry matters, as parsePlacement leaves y alone when
                    // the entry gives none.
                    Placement placement;
                    if (std::string e = parsePlacement(entry.get<std::string>(), load.table, placement); !e.empty()) {
                        load.error = where + e;
                        return load;
                    }
                    platform.push_back(placement);
                }
                // A platform with an empty list is kept and still takes up its place on the path;
                // only a level with no platforms at all is refused.
                level.platforms.push_back(std::move(platform));
            }
            if (level.platforms.empty()) {
                load.error = where + "has no platforms";
                return load;
            }
            load.table.levels.push_back(std::move(level));
            // The check reads the stored level because `level` has just been moved from.
            if (LevelFigures(load.table, load.table.levels.back()).size() > kFigureSlots) {
                load.error = where + "asks for more figures than the figure row has slots (4)";
                return load;
            }
        }
    } catch (const nlohmann::json::exception& e) {
        load.error = std::string("the level table: ") + e.what();
    }
    return load;
}

// Figures are listed once each, in order of first appearance, and that order decides their slots.
// Placements asking for circle, line and circle again give two figures.
std::vector<std::string> LevelFigures(const LevelTable& table, const Level& level) {
    std::vector<std::string> figures;
    for (const auto& platform : level.platforms)
        for (const Placement& p : platform) {
            const std::string& f = table.kinds.at(p.kind).figure;
            if (!f.empty() && std::find(figures.begin(), figures.end(), f) == figures.end()) figures.push_back(f);
        }
    return figures;
}

ordered_json BuildLevelScene(const LevelTable& table, const Level& level) {
    const std::size_t n = level.platforms.size();
    const double s = level.spacing;
    // Three platforms 16 apart give path points at 0, 16, 32, 48 and 64, so `end` is 64: one
    // spacing before the first platform's point and one after the last.
    const double end = s * static_cast<double>(n + 1);  // the path's last point

    ordered_json path = ordered_json::array();
    for (std::size_t k = 0; k <= n + 1; ++k) path.push_back(vec3(0, 1, s * static_cast<double>(k)));

    ordered_json managers = ordered_json::array();
    ordered_json children = ordered_json::array();
    // array() is spelled out because nlohmann's braces turn a list of string-led pairs into an
    // object, and components must be a list even with one entry.
    children.push_back(
        {{"name", "Path"},
         {"components", ordered_json::array({{{"type", "SplinePath"}, {"space", "World"}, {"points", path}}})}});
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = "Platform " + std::to_string(i + 1);
        // These paths depend on the names given to the platform here and to the "Level" object
        // below; renaming one side breaks the reference.
        managers.push_back("/Level/" + name);
        // Each platform sits 2 before its path point: with a spacing of 16 they stand at 14, 30
        // and 46.
        ordered_json platform = {
            {"template", "Platform"}, {"name", name}, {"position", vec3(0, 0, s * static_cast<double>(i + 1) - 2)}};
        ordered_json things = ordered_json::array();
        for (const Placement& p : level.platforms[i]) {
            const Kind& k = table.kinds.at(p.kind);
            ordered_json thing = {{"template", k.templateName}};
            // Two of a kind on one platform are told apart by number.
            const auto same = std::count_if(level.platforms[i].begin(), level.platforms[i].end(),
                                            [&](const Placement& q) { return q.kind == p.kind; });
            if (same > 1) {
                // The address difference is p's index in its platform, so p must stay a reference
                // into that vector and not a copy. The second of two "Slime" placements counts one
                // before it and becomes "Slime 2".
                const auto before = std::count_if(level.platforms[i].begin(),
                                                  level.platforms[i].begin() + (&p - level.platforms[i].data()),
                                                  [&](const Placement& q) { return q.kind == p.kind; });
                thing["name"] = p.kind + " " + std::to_string(before + 1);
            }
            // The thing is already a child of the platform, so that parent needs no entry.
            if (k.parent != "Platform") thing["parent"] = k.parent;
            // A height written in the entry wins over the kind's default.
            thing["position"] = vec3(p.x, p.hasY ? p.y : k.height, p.z);
            if (!k.rotation.empty()) thing["rotation"] = vec3(k.rotation[0], k.rotation[1], k.rotation[2]);
            if (!k.set.is_null()) thing["set"] = k.set;
            things.push_back(thing);
        }
        if (!things.empty()) platform["children"] = things;
        children.push_back(platform);
    }
    children.push_back({{"template", "Game End"}, {"position", vec3(0, 1, end - 4)}});

    // The level's own values are laid over the shared template through "set", keyed by object
    // path, then component, then field.
    ordered_json interface = {
        {"template", "Interface"},
        {"set",
         {{"PlayerUI/Level Label", {{"Text", {{"text", "Level " + std::to_string(level.number)}}}}},
          {"Win/Unlock Bar", {{"playerExperience", {{"unlockSpellIndex", num(level.unlock)}}}}}}}};
    const std::vector<std::string> figures = LevelFigures(table, level);
    if (!figures.empty()) {
        ordered_json slots = ordered_json::array();
        // Slots count from 1. ParseLevelTable's limit of four keeps the number within the row; a
        // level built in another way has to respect it too.
        for (std::size_t i = 0; i < figures.size(); ++i)
            slots.push_back({{"template", "Figure Preview"},
                             {"parent", "Figure Row/Slot " + std::to_string(i + 1)},
                             {"set", {{"Pattern", {{"PatternPreview", {{"patternId", figures[i]}}}}}}}});
        interface["children"] = slots;
    }

    ordered_json objects = ordered_json::array();
    objects.push_back({{"template", "Sun"}});
    // Position and length both follow `end`, so the ground grows with the level: an `end` of 64
    // gives z 34 and a length of 88.
    objects.push_back(
        {{"template", "Ground"}, {"position", vec3(0, -0.05, end / 2 + 2)}, {"scale", vec3(30, 1, end + 24)}});
    objects.push_back({{"template", "Player Rig"}});
    objects.push_back({{"template", "Vfx Core"}});
    // "/Level/Path" must match this object's name and that of its first child.
    objects.push_back(
        {{"name", "Level"},
         {"components", ordered_json::array(
                            {{{"type", "LevelManager"}, {"computer", "/Level/Path"}, {"platformManagers", managers}}})},
         {"children", children}});
    objects.push_back({{"template", "Book"}, {"position", vec3(0, 1, end - 1)}});
    objects.push_back({{"template", "Win FX"}, {"position", vec3(0, 2.5, end - 1)}});
    objects.push_back({{"template", "Game Manager"}});
    objects.push_back(interface);
    objects.push_back({{"template", "Daily Reward Panel"}});

    // ordered_json keeps insertion order, so the comment is added first to stand above the
    // objects.
    ordered_json scene = ordered_json::object();
    if (!level.comment.empty()) scene["comment"] = level.comment;
    scene["objects"] = objects;
    return scene;
}

}  // namespace level_gen
