#pragma once
// Assets of one scene, "Interface", that places the interface templates of assets/templates/ui as a
// level would (the win panel on the canvas, the settings panel and the wands under the player, the
// store, the tutorial and the damage screen on their own canvases), beside the tree's templates,
// figures and animations, with plain tones for the music and the heartbeat.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace test {

inline constexpr const char* kInterfaceScene = R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager", "player": "/Player", "GameWin": "/Canvas/Win",
     "btnNext": "/Canvas/Win/Next", "btnMainMenu": "/Canvas/Win/MainMenu", "btnHome": "/Canvas/Win/Home"}]},
  {"name": "Player", "tag": "Player", "components": [{"type": "PathFollower"}, {"type": "Animator", "controller": "Wizard"}],
   "children": [
    {"name": "Hands", "components": [{"type": "PatternExtension"}], "children": [{"template": "ui/Wand Models"}]},
    {"template": "ui/Settings Panel", "set": {"": {"PlayerSettings": {"Objects": ["/Canvas/Game UI"]}}}},
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "Music", "loop": true}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ScaleWithScreenSize",
                                     "referenceResolution": [1280, 720]}],
   "children": [
    {"name": "Game UI", "children": [{"template": "ui/Coin Display"}]},
    {"template": "ui/Win Panel"}]},
  {"template": "ui/Store Panel"},
  {"template": "ui/Tutorial Hand"},
  {"template": "ui/Damage Screen"}]})";

// Writes the assets folder under `dir`; returns its path.
inline std::filesystem::path writeInterfaceAssets(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(SPELLWALK_SOURCE_DIR) / "assets";
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "scenes");
    fs::create_directories(assets / "audio");
    for (const char* linked : {"templates", "figures", "animation"})
        fs::create_directory_symlink(source / linked, assets / linked);
    auto project = nlohmann::json::parse(std::ifstream(source / "project.json"));
    project["scenes"] = {"Interface"};
    std::ofstream(assets / "project.json") << project.dump();
    std::ofstream(assets / "scenes" / "Interface.json") << kInterfaceScene;
    for (const char* tone : {"Music", "Heartbeat"})
        std::ofstream(assets / "audio" / (std::string(tone) + ".json")) << R"({"tone": 220, "seconds": 1})";
    return assets;
}

}  // namespace test
