// The music switch heard in the window: the game plays its music into the sound library's
// file-writing driver, the settings panel's music switch is clicked off and on again, and the
// recorded mix must go from sound to silence and back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/game/ui/interface_scene.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Loudness of each block of 1024 stereo frames of 16-bit samples.
std::vector<double> blockLoudness(const std::string& mix) {
    constexpr size_t kBlock = 1024 * 2;
    const size_t samples = mix.size() / 2;
    std::vector<double> out;
    for (size_t start = 0; start + kBlock <= samples; start += kBlock) {
        double sum = 0.0;
        for (size_t i = start; i < start + kBlock; ++i) {
            int16_t v = 0;
            std::memcpy(&v, mix.data() + i * 2, 2);
            sum += static_cast<double>(v) * v;
        }
        out.push_back(std::sqrt(sum / kBlock));
    }
    return out;
}

TEST(MusicSwitch, TheRecordedMixGoesSilentWhileTheSwitchIsOff) {
    test::TempDir dir("music-switch-mix");
    const fs::path assets = test::writeInterfaceAssets(dir.path());
    std::ofstream(dir.path() / "script") << "0.1 call GameManager TapToPlay\n"
                                            "1.0 click /Player/Settings/Safe/Content/Music\n"
                                            "2.0 click /Player/Settings/Safe/Content/Music\n";
    const fs::path mix = dir.path() / "mix.raw";
    // The offscreen OpenGL driver keeps allocations to process exit; a sanitizer build would report
    // them as the program's leaks.
    const std::string command =
        "cd '" + dir.path().string() +
        "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk "
        "SDL_DISKAUDIOFILE='" +
        mix.string() + "' SPELLWALK_ASSETS='" + assets.string() + "' '" +
        (fs::path(SPELLWALK_BINARY_DIR) / "spellwalk").string() +
        "' play --profile profile --scene Interface --script script --screenshot shot.png "
        "--at 3 >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    const std::string err = readFile(dir.path() / "err.txt");
    const std::string out = readFile(dir.path() / "out.txt");
    if (err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL on this machine: " << err;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    ASSERT_NE((out + err).find("Phone is Music Off"), std::string::npos) << out << err;

    // The window steps faster than the sound card plays, so the mix is shorter than the run: only
    // the order of sound, silence and sound is fixed, not when.
    const std::vector<double> loudness = blockLoudness(readFile(mix));
    ASSERT_FALSE(loudness.empty()) << "nothing was recorded; " << err;
    enum class Part { Before, Silence, After } part = Part::Before;
    int loud = 0, silent = 0, loudAgain = 0;
    for (double l : loudness) {
        const bool heard = l > 1000.0, quiet = l < 1.0;
        if (part == Part::Before && heard) ++loud;
        if (part == Part::Before && quiet && loud > 0) part = Part::Silence;
        if (part == Part::Silence && quiet) ++silent;
        if (part == Part::Silence && heard) part = Part::After;
        if (part == Part::After && heard) ++loudAgain;
    }
    EXPECT_GT(loud, 0);
    EXPECT_GT(silent, 0);
    EXPECT_GT(loudAgain, 0);
}

}  // namespace
