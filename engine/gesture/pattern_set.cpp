/*
 * Reads figure files into patterns and writes patterns back as text. The folder loader lists and
 * sorts the files, then passes each through the file loader to ParsePattern, which stops at the
 * first problem and returns it as an error text instead of throwing. The folder loader collects
 * those texts and carries on with the next file. PatternToJson writes the keys that ParsePattern
 * accepts.
 */
#include "engine/gesture/pattern_set.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::gesture {

PatternHandle PatternSet::Find(std::string_view id) const {
    // The first match wins. Add does not look for duplicates, so a set built by hand may hold an
    // id twice, and the later pattern is then never found here.
    for (const PatternHandle& p : patterns_) {
        if (p->id() == id) return p;
    }
    return nullptr;
}

std::string PatternSetLoad::error() const {
    std::string out;
    // The line break goes before each entry but the first, so the text does not end in one.
    for (const std::string& e : errors) out += (out.empty() ? "" : "\n") + e;
    return out;
}

namespace {

using nlohmann::json;

// The fixed prefix means an error text is never empty, which PatternLoad::ok relies on to tell
// failure from success.
std::string Fail(std::string_view source, std::string_view what) {
    return "figures: " + std::string(source) + ": " + std::string(what);
}

// Reads "strokes" of one template; returns an error text (without the file prefix) or "".
std::string ReadStrokes(const json& strokes, const std::string& where, Figure& figure) {
    if (!strokes.is_array() || strokes.empty()) {
        return where + ".strokes: expected a non-empty array of strokes";
    }
    for (size_t s = 0; s < strokes.size(); ++s) {
        const json& stroke = strokes[s];
        // The path grows with the nesting, so a bad fifth point in the second stroke of the first
        // template is reported as templates[0].strokes[1][4].
        const std::string strokeWhere = where + ".strokes[" + std::to_string(s) + "]";
        if (!stroke.is_array() || stroke.empty()) {
            return strokeWhere + ": expected a non-empty array of points";
        }
        Stroke points;
        points.reserve(stroke.size());
        for (size_t i = 0; i < stroke.size(); ++i) {
            const json& p = stroke[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                return strokeWhere + "[" + std::to_string(i) + "]: expected a point [x, y] of numbers";
            }
            const float x = p[0].get<float>();
            const float y = p[1].get<float>();
            // Checked after the conversion to float, because a number such as 1e39 is finite as a
            // double but beyond the range of a float.
            if (!std::isfinite(x) || !std::isfinite(y)) {
                return strokeWhere + "[" + std::to_string(i) + "]: coordinates must be finite floats";
            }
            points.push_back({x, y});
        }
        // Strokes read before a later error stay in the caller's figure; ParsePattern drops that
        // figure when it returns the error.
        figure.push_back(std::move(points));
    }
    return "";
}

}  // namespace

PatternLoad ParsePattern(std::string_view text, std::string_view sourceName) {
    json doc;
    try {
        // Only parse errors are caught. The typed getters further down throw on a value of the
        // wrong type, so each value's type must be tested before it is read.
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        return {nullptr, Fail(sourceName, std::string("not valid JSON: ") + e.what())};
    }
    if (!doc.is_object()) return {nullptr, Fail(sourceName, "expected a JSON object at the top")};
    for (const auto& [key, value] : doc.items()) {
        if (key != "id" && key != "source" && key != "rotations" && key != "threshold" && key != "templates") {
            return {nullptr, Fail(sourceName, "unknown key \"" + key + "\"")};
        }
    }
    // The contains test comes first because doc is not const: indexing a missing key would insert
    // a null under it.
    if (!doc.contains("id") || !doc["id"].is_string() || doc["id"].get<std::string>().empty()) {
        return {nullptr, Fail(sourceName, "\"id\" must be a non-empty string")};
    }
    // Checked for its type only. The text is not kept in the pattern, so a caller that writes the
    // file again has to pass it to PatternToJson.
    if (doc.contains("source") && !doc["source"].is_string()) {
        return {nullptr, Fail(sourceName, "\"source\" must be a string")};
    }
    PatternOptions options;
    std::vector<float>& rotations = options.rotations;
    if (doc.contains("threshold")) {
        const json& m = doc["threshold"];
        // Compared as a double, so 1.00000001 is refused; as a float it would already have been
        // rounded to 1.
        if (!m.is_number() || !(m.get<double>() >= 0.0 && m.get<double>() <= 1.0)) {
            return {nullptr, Fail(sourceName, "\"threshold\" must be a number within [0, 1]")};
        }
        options.threshold = m.get<float>();
    }
    if (doc.contains("rotations")) {
        const json& r = doc["rotations"];
        bool valid = r.is_array();
        for (size_t i = 0; valid && i < r.size(); ++i) {
            // The number test guards the getter, and the first bad entry ends the loop. Angles
            // pushed before it do no harm, since the function then returns without a pattern. An
            // empty array is valid and adds no rotations.
            valid = r[i].is_number() && std::abs(r[i].get<double>()) <= 180.0;
            if (valid) rotations.push_back(r[i].get<float>());
        }
        if (!valid) {
            return {nullptr, Fail(sourceName, "\"rotations\" must be an array of degrees within [-180, 180]")};
        }
    }
    const json* templates = doc.contains("templates") ? &doc["templates"] : nullptr;
    if (templates == nullptr || !templates->is_array() || templates->empty()) {
        return {nullptr, Fail(sourceName, "\"templates\" must be a non-empty array")};
    }
    std::vector<GestureTemplate> parsed;
    for (size_t t = 0; t < templates->size(); ++t) {
        const json& entry = (*templates)[t];
        const std::string where = "templates[" + std::to_string(t) + "]";
        // Holding "strokes" and having exactly one member together rule out any other key.
        if (!entry.is_object() || !entry.contains("strokes") || entry.size() != 1) {
            return {nullptr, Fail(sourceName, where + ": expected an object with only \"strokes\"")};
        }
        Figure figure;
        if (std::string e = ReadStrokes(entry["strokes"], where, figure); !e.empty()) {
            return {nullptr, Fail(sourceName, e)};
        }
        auto tmpl = GestureTemplate::FromStrokes(std::move(figure));
        // Well-formed input can still fail here: a template whose only stroke is [[5, 5]] passes
        // ReadStrokes but has no size to be normalised by.
        if (!tmpl) {
            return {nullptr, Fail(sourceName, where + ": the strokes have no extent (all points equal)")};
        }
        parsed.push_back(std::move(*tmpl));
    }
    // The list cannot be empty at this point, as the GesturePattern constructor requires:
    // "templates" had at least one entry, and each entry was either added or ended the function.
    return {std::make_shared<const GesturePattern>(doc["id"].get<std::string>(), std::move(parsed), std::move(options)),
            ""};
}

PatternLoad LoadPatternFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {nullptr, Fail(file.string(), "cannot be opened")};
    std::stringstream text;
    // An empty file gives an empty text, which ParsePattern then refuses as invalid JSON.
    text << in.rdbuf();
    return ParsePattern(text.str(), file.string());
}

PatternSetLoad LoadPatternDirectory(const std::filesystem::path& folder) {
    std::error_code ec;
    // With the error code passed in, a path that cannot be examined gives false instead of an
    // exception.
    if (!std::filesystem::is_directory(folder, ec)) {
        return {{}, {Fail(folder.string(), "is not a folder")}};
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        // The extension is compared exactly, so fire.JSON is passed over. Subfolders are not
        // searched.
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // If the folder cannot be opened, the loop has no entries and ec is set. This test must
    // precede the one for an empty list, or the message would hide the cause.
    if (ec) return {{}, {Fail(folder.string(), "cannot be listed: " + ec.message())}};
    if (files.empty()) return {{}, {Fail(folder.string(), "holds no .json figure files")}};
    // Directory iteration has no specified order. Sorting fixes both the order of the set and
    // which file keeps an id that two files define.
    std::sort(files.begin(), files.end());

    PatternSetLoad out;
    std::map<std::string, std::string, std::less<>> fileOfId;
    for (const auto& file : files) {
        PatternLoad load = LoadPatternFile(file);
        if (!load.ok()) {
            out.errors.push_back(std::move(load.error));
            continue;
        }
        // A reference into the pattern that load owns, so it is used before the handle is moved
        // into the set. The map stores its own copy.
        const std::string& id = load.pattern->id();
        if (auto it = fileOfId.find(id); it != fileOfId.end()) {
            out.errors.push_back(Fail(file.string(), "id \"" + id + "\" is already defined in " + it->second));
            continue;
        }
        fileOfId.emplace(id, file.string());
        out.set.Add(std::move(load.pattern));
    }
    return out;
}

std::string PatternToJson(const GesturePattern& pattern, std::string_view source, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Whole numbers are written without a fraction part.
    const auto number = [scale](float v) -> json {
        assert(std::isfinite(v) && "figure coordinates are finite (the parser and the builders refuse others)");
        // Rounding as a double also removes the tail of the float: 0.1f widens to 0.10000000149
        // and is written as 0.1.
        const double r = std::round(v * scale) / scale;
        // With one decimal, 12.04 rounds to 12.0 and is written as 12, and -0.04 becomes 0 rather
        // than -0.0. The limit keeps the cast within the range of long long.
        if (r == std::floor(r) && std::abs(r) < 1e15) return static_cast<long long>(r);
        return r;
    };
    // Written by hand rather than json::dump so a stroke stays on one line: the files are
    // reviewed in diffs, and one point per line would make them thousands of lines long.
    std::ostringstream out;
    // Dumping through json adds the quotes and escapes quotes or backslashes inside the id.
    out << "{\n  \"id\": " << json(pattern.id()).dump() << ",\n";
    if (!source.empty()) out << "  \"source\": " << json(std::string(source)).dump() << ",\n";
    const PatternOptions& options = pattern.options();
    if (options.threshold) {
        // Three places whatever `decimals` says, since a score within [0, 1] would lose its
        // meaning at one place: 0.74 would become 0.7.
        out << "  \"threshold\": " << json(std::round(*options.threshold * 1000.0) / 1000.0).dump() << ",\n";
    }
    if (!options.rotations.empty()) {
        out << "  \"rotations\": [";
        for (size_t i = 0; i < options.rotations.size(); ++i) {
            // Angles follow `decimals` like coordinates: with 0 places, 12.5 is written as 13.
            out << (i ? ", " : "") << number(options.rotations[i]).dump();
        }
        out << "],\n";
    }
    out << "  \"templates\": [\n";
    // Takes the authored templates, not matchTemplates(). The turned copies would be read back as
    // templates and turned again by the rotations written above.
    for (size_t t = 0; t < pattern.templates().size(); ++t) {
        out << "    { \"strokes\": [\n";
        const Figure& strokes = pattern.templates()[t].strokes;
        for (size_t s = 0; s < strokes.size(); ++s) {
            out << "      [";
            for (size_t i = 0; i < strokes[s].size(); ++i) {
                out << (i ? ", " : "") << "[" << number(strokes[s][i].x).dump() << ", "
                    << number(strokes[s][i].y).dump() << "]";
            }
            out << "]" << (s + 1 < strokes.size() ? "," : "") << "\n";
        }
        // JSON allows no comma after the last element, so it is written only when another template
        // follows.
        out << "    ] }" << (t + 1 < pattern.templates().size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    return out.str();
}

}  // namespace engine::gesture
