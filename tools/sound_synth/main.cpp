// sound_synth: renders sound recipes to WAV files, to listen to them while editing.
//   sound_synth                        every recipe of assets/audio into ./sounds/
//   sound_synth --out DIR "Spell Fire" only that one
// The game itself renders the recipes when it first plays them; nothing here is needed to play.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/sound_synth.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    CLI::App app{"Renders the game's sound recipes (assets/audio/*.json with \"layers\") to WAV files."};
    std::string audio = std::string(SPELLWALK_SOURCE_DIR) + "/assets/audio";
    // Relative, unlike the recipe folder: the WAV files land under the folder the tool is started
    // from.
    std::string out = "sounds";
    std::vector<std::string> names;
    app.add_option("--audio", audio, "folder of the sound recipes")->capture_default_str();
    app.add_option("--out", out, "folder the WAV files are written to (made when missing)")->capture_default_str();
    app.add_option("names", names, "recipes to render, by name without .json (default: all)");
    CLI11_PARSE(app, argc, argv);

    // Names on the command line replace the folder scan and keep their given order.
    if (names.empty()) {
        std::error_code ec;
        // With ec passed, a folder that cannot be opened yields an empty range instead of an
        // exception, and the test after the loop reports it. The stem drops ".json", so scanned
        // names have the same form as typed ones.
        for (const auto& e : fs::directory_iterator(audio, ec))
            if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
        if (ec) {
            std::fprintf(stderr, "sound_synth: cannot read %s: %s\n", audio.c_str(), ec.message().c_str());
            return 1;
        }
        // Directory order is unspecified; sorting gives the same order of output on each run.
        std::sort(names.begin(), names.end());
    }
    fs::create_directories(out);
    // A missing or refused recipe is counted and skipped, so the others are still rendered; a
    // single failure is enough to make the exit code 1.
    int failed = 0;
    for (const std::string& name : names) {
        const fs::path recipe = fs::path(audio) / (name + ".json");
        std::ifstream in(recipe);
        if (!in) {
            std::fprintf(stderr, "sound_synth: no recipe %s\n", recipe.string().c_str());
            ++failed;
            continue;
        }
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // Declared inside the loop so that one recipe's error cannot carry over to the next. The
        // message, not the number of samples, decides whether the recipe failed.
        std::string error;
        const auto samples = engine::synthesizeSound(text, error);
        if (!error.empty()) {
            std::fprintf(stderr, "sound_synth: %s: %s\n", recipe.string().c_str(), error.c_str());
            ++failed;
            continue;
        }
        const fs::path wav = fs::path(out) / (name + ".wav");
        const auto bytes = engine::wavFile(samples);
        // Without binary mode, Windows would put an extra byte before each sample byte that equals
        // '\n' and spoil the WAV data.
        std::ofstream(wav, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Length is samples divided by samples per second; the cast keeps the fraction. At a rate
        // of 1000, for example, 1500 samples would print as 1.50 s.
        std::printf("%s: %.2f s\n", wav.string().c_str(), static_cast<double>(samples.size()) / engine::kSynthRate);
    }
    return failed ? 1 : 0;
}
