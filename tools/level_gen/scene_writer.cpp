/*
 * Turns the level table's text into scene files' text and compares that text with the files on
 * disk. GenerateLevels parses the table, has each level built as an ordered JSON document and
 * passes it to FormatScene, whose two recursive writers append to one shared string. writeObject
 * breaks lines only for lists of objects and leaves other values to writeInline. StaleScenes takes
 * the finished Generation and reads the folder without changing it. Because it compares exact
 * bytes, a change of spacing here makes each committed scene stale until the scenes are written
 * again.
 */
#include "scene_writer.h"

#include <fstream>
#include <iterator>

#include "level_table.h"

namespace level_gen {

using nlohmann::ordered_json;

namespace {

// A value on one line, spaced as people write it: {"a": 1, "b": [1, 2]}.
void writeInline(std::string& out, const ordered_json& v) {
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            out += first ? "" : ", ";
            first = false;
            // Dumping the key as a JSON string adds the quotes and escapes any special characters
            // in it.
            out += ordered_json(key).dump() + ": ";
            writeInline(out, value);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            out += i ? ", " : "";
            writeInline(out, v[i]);
        }
        out += ']';
    } else {
        // dump writes a floating-point 2.0 as "2.0" and an integer 2 as "2", so whole numbers must
        // already be integers when they get here.
        out += v.dump();
    }
}

// An object with its list of objects ("objects" or "children") one a line below it.
void writeObject(std::string& out, const ordered_json& o, int indent) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : o.items()) {
        // Both tests matter: an array under another key, such as a position, stays on one line,
        // and a "children" that is no array is written inline too.
        const bool list = (key == "children" || key == "objects") && value.is_array();
        out += first ? "" : ",";
        if (list) {
            // The list's key sits one column deeper than its object and the entries two. At indent
            // 0, "objects" starts in column 1 and its entries in column 2; an entry's "children"
            // then starts in column 3 and theirs in column 4.
            out += "\n" + std::string(static_cast<std::size_t>(indent) + 1, ' ');
        } else if (!first) {
            out += ' ';
        }
        first = false;
        out += ordered_json(key).dump() + ": ";
        if (!list) {
            writeInline(out, value);
            continue;
        }
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += (i ? ",\n" : "\n") + std::string(static_cast<std::size_t>(indent) + 2, ' ');
            writeObject(out, value[i], indent + 2);
        }
        // The bracket closes right behind the last entry, so an empty list comes out as [].
        out += ']';
    }
    out += '}';
}

}  // namespace

std::string FormatScene(const ordered_json& scene) {
    std::string out;
    writeObject(out, scene, 0);
    out += '\n';
    return out;
}

Generation GenerateLevels(const std::string& tableText) {
    Generation g;
    const TableLoad load = ParseLevelTable(tableText);
    if (!load.ok()) {
        g.error = load.error;
        return g;
    }
    for (std::size_t i = 0; i < load.table.levels.size(); ++i)
        g.scenes.push_back({"Level " + std::to_string(load.table.levels[i].number),
                            FormatScene(BuildLevelScene(load.table, load.table.levels[i]))});
    return g;
}

std::vector<std::string> StaleScenes(const Generation& generation, const std::filesystem::path& sceneDir) {
    std::vector<std::string> stale;
    for (const GeneratedScene& s : generation.scenes) {
        // Read as binary, so a file with CRLF line ends differs from the generated text.
        std::ifstream in(sceneDir / (s.name + ".json"), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The buffer iterators leave the stream's state alone, so a file that could not be opened
        // still shows its failure here.
        if (!in.good() && !in.eof()) {
            stale.push_back(s.name);
        } else if (text != s.text) {
            stale.push_back(s.name);
        }
    }
    return stale;
}

}  // namespace level_gen
