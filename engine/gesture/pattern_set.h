#pragma once
// The set of patterns a recognizer knows, and its JSON files.
//
// A figure file holds one pattern:
//   { "id": "Fire",
//     "source": "free text: where the templates come from",          (optional)
//     "rotations": [-15, 15],   (optional: also match each template turned by these degrees)
//     "threshold": 0.74,        (optional: acceptance score of this pattern, see PatternOptions)
//     "templates": [ { "strokes": [ [[x, y], [x, y], ...], ... ] }, ... ] }
// Coordinates are numbers in any unit, screen convention (y grows downward). Unknown keys are
// rejected so that a typo cannot silently drop data.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gesture/gesture_pattern.h"

namespace engine::gesture {

class PatternSet {
public:
    PatternSet() = default;
    explicit PatternSet(std::vector<PatternHandle> patterns) : patterns_(std::move(patterns)) {}

    [[nodiscard]] const std::vector<PatternHandle>& patterns() const { return patterns_; }
    [[nodiscard]] size_t size() const { return patterns_.size(); }
    [[nodiscard]] bool empty() const { return patterns_.empty(); }
    // The pattern with this exact id, or null.
    [[nodiscard]] PatternHandle Find(std::string_view id) const;
    void Add(PatternHandle pattern) { patterns_.push_back(std::move(pattern)); }

private:
    std::vector<PatternHandle> patterns_;
};

// Outcome of a load: on failure `error` names the file and what is wrong, and nothing is kept.
struct PatternLoad {
    PatternHandle pattern;
    std::string error;
    [[nodiscard]] bool ok() const { return error.empty(); }
};
// A folder's figures: every good file's pattern, and one error per file that was refused (a bad
// file costs its own figure, not the set).
struct PatternSetLoad {
    PatternSet set;
    std::vector<std::string> errors;
    [[nodiscard]] bool ok() const { return errors.empty(); }
    // The errors, one per line ("" when there are none).
    [[nodiscard]] std::string error() const;
};

// Parses one figure file's text; `sourceName` is used in error messages.
[[nodiscard]] PatternLoad ParsePattern(std::string_view json, std::string_view sourceName);
[[nodiscard]] PatternLoad LoadPatternFile(const std::filesystem::path& file);
// Every *.json file of the folder, in file-name order. A file that cannot be read or parsed, or
// whose id an earlier file already has, is left out with an error; a folder that is missing or
// holds no figure files gives an empty set and an error.
[[nodiscard]] PatternSetLoad LoadPatternDirectory(const std::filesystem::path& folder);

// The text of a figure file for `pattern` (the inverse of ParsePattern), coordinates rounded to
// `decimals` places.
[[nodiscard]] std::string PatternToJson(const GesturePattern& pattern, std::string_view source, int decimals = 1);

}  // namespace engine::gesture
