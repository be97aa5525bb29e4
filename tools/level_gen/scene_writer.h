#pragma once
// Scene documents as text in the layout of hand-written scenes: one object a line, children indented
// below their parent, and whole numbers without a decimal point.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace level_gen {

[[nodiscard]] std::string FormatScene(const nlohmann::ordered_json& scene);

struct GeneratedScene {
    std::string name;  // "Level 1"
    std::string text;  // the file's content
};

// Every level of the table's text as its scene file; `error` is set when the table is refused.
struct Generation {
    std::vector<GeneratedScene> scenes;
    std::string error;
    [[nodiscard]] bool ok() const { return error.empty(); }
};
[[nodiscard]] Generation GenerateLevels(const std::string& tableText);

// The scenes in `sceneDir` that differ from (or lack) their generated text, by name.
[[nodiscard]] std::vector<std::string> StaleScenes(const Generation& generation, const std::filesystem::path& sceneDir);

}  // namespace level_gen
