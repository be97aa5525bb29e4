// level_gen: writes the level scenes from the level table.
//   level_gen              assets/levels.json -> assets/scenes/Level N.json
//   level_gen --check      exit 1, naming them, when committed scenes differ from the table's output
//   level_gen --out DIR    write elsewhere (to compare by eye)

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scene_writer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    CLI::App app{"Writes assets/scenes/Level N.json from the level table (assets/levels.json)."};
    // SPELLWALK_SOURCE_DIR is fixed at compile time, so both defaults point into the source tree
    // whatever folder the tool is started from.
    std::string table = std::string(SPELLWALK_SOURCE_DIR) + "/assets/levels.json";
    std::string out = std::string(SPELLWALK_SOURCE_DIR) + "/assets/scenes";
    bool check = false;
    app.add_option("--table", table, "the level table")->capture_default_str();
    app.add_option("--out", out, "folder of the scene files")->capture_default_str();
    app.add_flag("--check", check, "compare the scene files with the table's output, write nothing");
    // The macro returns from main by itself on --help or a bad argument, so nothing below runs
    // with half-parsed options.
    CLI11_PARSE(app, argc, argv);

    std::ifstream in(table, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "level_gen: cannot read %s\n", table.c_str());
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const level_gen::Generation g = level_gen::GenerateLevels(text);
    // A refused table ends the run before any scene file is opened, so one bad level leaves the
    // whole scene folder as it was.
    if (!g.ok()) {
        std::fprintf(stderr, "level_gen: %s: %s\n", table.c_str(), g.error.c_str());
        return 1;
    }
    // This branch must return before the folder is created below: --check leaves the disk
    // untouched, and a missing folder just makes each scene count as stale.
    if (check) {
        const auto stale = level_gen::StaleScenes(g, out);
        for (const std::string& name : stale)
            std::fprintf(stderr, "level_gen: %s/%s.json is not the table's output (run level_gen)\n", out.c_str(),
                         name.c_str());
        return stale.empty() ? 0 : 1;
    }
    fs::create_directories(out);
    // Scenes are replaced one by one. A failure on the third of five leaves two new files and
    // stops there; files of levels that have left the table are not removed.
    for (const auto& s : g.scenes) {
        const fs::path file = fs::path(out) / (s.name + ".json");
        // Binary keeps '\n' as one byte on Windows too, which the byte-for-byte comparison of
        // --check relies on.
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f << s.text;
        if (!f) {
            std::fprintf(stderr, "level_gen: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    std::printf("level_gen: %zu levels written to %s\n", g.scenes.size(), out.c_str());
    return 0;
}
