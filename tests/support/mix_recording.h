#pragma once
// Sound tested for real: plays the game window with the sound library's file-writing driver
// (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE) and reads back the mix it wrote. The window's audio
// follows its game time when it writes a file, so a sound played at time t starts in the
// recording at the first mix buffer at or after t (kMixBufferSeconds later at most).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/window_run.h"

namespace test {

// One buffer of the window's mix: 1024 frames at 44100 Hz.
inline constexpr double kMixBufferSeconds = 1024.0 / 44100.0;

struct MixRecording {
    std::string skipped;  // why nothing was recorded (no display to run the window on)
    int exitCode = -1;
    std::string output;  // what the window printed
    int rate = 0;
    int channels = 0;
    std::vector<float> mono;  // the mix, channels averaged, in -1..1
    [[nodiscard]] double seconds() const { return rate ? static_cast<double>(mono.size()) / rate : 0.0; }
};

// Plays `scene` of the assets folder with `script` for `seconds` of game time in a 640 x 360
// window, on a fresh profile; `work` receives the recording, the profile and the closing screenshot.
inline MixRecording recordMix(const std::filesystem::path& assets, const std::string& scene,
                              const std::filesystem::path& script, double seconds, const std::filesystem::path& work) {
    MixRecording r;
    const auto mixFile = work / "mix.raw";
    std::filesystem::remove(mixFile);
    const auto profile = work / "profile";
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile);
    const WindowRun run = playWindow(
        assets, scene, script, seconds, work / "shot.png",
        "SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 SDL_DISKAUDIOFILE=" + shellQuoted(mixFile.string()), profile);
    r.skipped = run.skipped;
    r.exitCode = run.exitCode;
    r.output = run.output;
    if (!r.skipped.empty()) return r;
    std::smatch m;
    static const std::regex format{R"(Audio: recording the mix to .* \((\d+) Hz, (\d+) channels, 16-bit\))"};
    if (!std::regex_search(r.output, m, format)) return r;  // the caller reports the output
    r.rate = std::stoi(m[1]);
    r.channels = std::stoi(m[2]);
    std::ifstream in(mixFile, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    const size_t frames = bytes.size() / (2 * static_cast<size_t>(r.channels));
    r.mono.resize(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < r.channels; ++c) {
            const size_t at = (f * static_cast<size_t>(r.channels) + static_cast<size_t>(c)) * 2;
            const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                                     (static_cast<uint16_t>(static_cast<uint8_t>(bytes[at + 1])) << 8));
            sum += static_cast<float>(sample) / 32768.0f;
        }
        r.mono[f] = sum / static_cast<float>(r.channels);
    }
    return r;
}

}  // namespace test
