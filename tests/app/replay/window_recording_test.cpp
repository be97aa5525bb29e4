// A scripted session of the built game's window, recorded under a virtual display, and its
// recording replayed headless: the two traces agree line for line from the scene's load on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/cli.h"
#include "app/runner/runner.h"
#include "tests/app/replay/trace_lines.h"
#include "tests/support/child_env.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// search below and not as an exception.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using test::fromSceneLoad;

}  // namespace

TEST(WindowRecording, ReplaysHeadlessToTheSameTrace) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const test::TempDir dir{"spellwalk-window-recording"};
    // A stored value the session starts from, in the player's data folder.
    dir.write("data/spellwalk/prefs.json", R"({"Coins": 250})");
    // The tap at 1.9 matches no figure and gives the unrecognised log; quit at 4 s ends the run
    // after 4 * 60 = 240 frames, the count the header is checked for.
    dir.write("session.script",
              "0.5 click GameManager.btn_tapToPlay\n"
              "1 draw Water\n"
              "1.9 pointer down 640 360\n"
              "1.95 pointer up 640 360\n"
              "2.5 draw Lighting\n"
              "3.5 print GameManager.LevelStarted\n"
              "4 quit\n");
    // The cd makes the relative names, data among them, fall inside the temporary folder. With -a
    // xvfb-run picks a free display number, and its screen has the 1280 by 720 that the header
    // must show.
    const std::string command = "cd '" + dir.path().string() + "' && " + test::kChildEnvironment +
                                " XDG_DATA_HOME=data xvfb-run -a -s '-screen 0 " + "1280x720x24' '" +
                                SPELLWALK_BINARY_DIR + "/spellwalk' play --scene 'Level 1' " +
                                "--script session.script --record session.replay --trace window.trace " +
                                "--log-level error >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // system returns a wait status and not the exit code, so it has to be taken apart; WEXITSTATUS
    // means something only once WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << readFile(dir / "out.txt") << readFile(dir / "err.txt");
    // Where no window opens the game says so and plays headless instead: not this test's case.
    if (readFile(dir / "out.txt").find(" headless ") != std::string::npos)
        GTEST_SKIP() << "no window opened under the virtual display: " << readFile(dir / "out.txt");
    const std::string recording = readFile(dir / "session.replay");
    // Seed, frame count, size and Coins were not on the command line: the header has to hold what
    // the session ran with, Coins coming from the stored prefs.
    EXPECT_NE(recording.find("#! args --scene \"Level 1\" --seed 1 --frames 240 --width 1280 --height 720 --pref "
                             "Coins=250\n"),
              std::string::npos)
        << recording;

    app::RunOptions replay;
    std::string error;
    ASSERT_TRUE(app::parseRunArguments({"--replay", (dir / "session.replay").string(), "--no-summary"}, replay, error))
        << error;
    // The header names no assets folder, so it is set after the parse.
    replay.session.assets = fs::path(SPELLWALK_SOURCE_DIR) / "assets";
    std::ostringstream trace, messages;
    EXPECT_EQ(app::run(replay, trace, messages).exitCode, 0) << messages.str();

    const auto window = fromSceneLoad(readFile(dir / "window.trace"));
    // Two empty traces would be equal, so the comparison says something only once the window's
    // trace has some length.
    ASSERT_GT(window.size(), 8u) << readFile(dir / "window.trace");
    EXPECT_EQ(fromSceneLoad(trace.str()), window);
    const std::string all = readFile(dir / "window.trace");
    for (const char* line : {"R GameManager.LevelStarted = true", "I Gesture: recognised Water",
                             "I Gesture: recognised Lighting", "I Gesture: no figure recognised"})
        EXPECT_NE(all.find(line), std::string::npos) << line << "\n" << all;
    // The logs are numbered per figure, in a folder named after the recording with .figures added.
    for (const char* figure : {"Water01.xml", "Lighting01.xml", "unrecognised01.xml"})
        EXPECT_TRUE(fs::exists(dir / "session.replay.figures" / figure)) << figure;
}
