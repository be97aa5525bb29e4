// Progress survives a process that is killed mid-play: the game saves the store at the end of the
// frame in which a value changed, not at a clean shutdown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Starts `spellwalk run ARGS` on its own, without a display; its output goes to /dev/null.
pid_t startRun(const std::vector<std::string>& args) {
    const std::string bin = (fs::path(SPELLWALK_BINARY_DIR) / "spellwalk").string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(bin.c_str()));
    argv.push_back(const_cast<char*>("run"));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        ::unsetenv("DISPLAY");
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// The saved level, or 0 while there is none; read as it stands, while the game may be saving.
int savedLevel(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return 0;
    const auto j = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(j.is_object()) << "a torn store";
    return j.is_object() ? j.value("saveLeveL", 0) : 0;
}

}  // namespace

TEST(Progress, AProcessKilledMidPlayKeepsTheLevelItReached) {
    test::TempDir dir{"spellwalk-kill"};
    const auto file = dir.path() / "prefs.json";
    const auto script = dir.path() / "next.script";
    // Win the level (the panel shown by hand) and press Next; then play on and on.
    std::ofstream(script) << "0.2 set /Canvas/Win:active true\n0.3 click GameManager.btnNext\n";
    for (int level = 5; level < 10; ++level) {
        SCOPED_TRACE("Level " + std::to_string(level));
        ASSERT_EQ(savedLevel(file), level == 5 ? 0 : level);
        const pid_t pid = startRun({"--scene", "Level " + std::to_string(level), "--seconds", "100000", "--script",
                                    script.string(), "--profile", dir.path().string(), "--no-summary"});
        ASSERT_GT(pid, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (savedLevel(file) != level + 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Still mid-play: the run has 100,000 seconds to go.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * (level - 4)));
        ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the run ended by itself";
        kill(pid, level % 2 ? SIGKILL : SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(savedLevel(file), level + 1);
    }
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("prefs.json.tmp-")) << e.path();
}
