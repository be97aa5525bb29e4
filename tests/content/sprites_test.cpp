// Every picture the content names is one the project paints: the "sprite" of each image in the
// templates and scenes, and the pictures the two-state switches put on their buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/log.h"
#include "engine/render/sprite_picture.h"

namespace fs = std::filesystem;

namespace {

// The sprite names in a document, with where each is.
void collectNames(const nlohmann::json& j, const std::string& where,
                  std::set<std::pair<std::string, std::string>>& out) {
    if (j.is_array()) {
        for (const auto& v : j) collectNames(v, where, out);
        return;
    }
    if (!j.is_object()) return;
    if (const auto s = j.find("sprite"); s != j.end() && s->is_string()) out.emplace(s->get<std::string>(), where);
    if (j.contains("btn"))  // a switch: its picture when on and when off
        for (const char* key : {"On", "Off"})
            if (const auto s = j.find(key); s != j.end() && s->is_string()) out.emplace(s->get<std::string>(), where);
    for (const auto& [key, v] : j.items()) collectNames(v, where, out);
}

TEST(ContentSprites, EveryNamedSpriteIsAPictureOfTheProject) {
    const fs::path assets = fs::path(SPELLWALK_SOURCE_DIR) / "assets";
    engine::Log log;
    auto sink = std::make_shared<engine::CaptureSink>();
    log.addSink(sink);
    const auto pictures =
        engine::render::readSpritePictures(nlohmann::json::parse(std::ifstream(assets / "project.json")), log);
    EXPECT_TRUE(sink->texts().empty()) << sink->texts().front();

    std::set<std::pair<std::string, std::string>> names;
    for (const char* dir : {"templates", "scenes"})
        for (const auto& f : fs::recursive_directory_iterator(assets / dir))
            if (f.path().extension() == ".json")
                collectNames(nlohmann::json::parse(std::ifstream(f.path())), fs::relative(f.path(), assets).string(),
                             names);
    EXPECT_FALSE(names.empty());
    for (const auto& [name, where] : names)
        EXPECT_TRUE(pictures.contains(name)) << where << " names \"" << name << "\"";
}

}  // namespace
