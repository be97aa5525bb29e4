#pragma once
// Runs the game window (`spellwalk play`) as a player would start it, on the display that is set
// or on a virtual one through xvfb-run, for an exact span of game time ending in a screenshot.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/child_env.h"

namespace test {

struct WindowRun {
    std::string skipped;  // why the window could not run (no display)
    int exitCode = -1;
    std::string output;  // what it printed, errors as "error: ..." lines
};

inline std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Plays `scene` of the assets folder (with `script` unless empty) for `seconds` of game time in a
// 640 x 360 window and writes the last frame to `screenshot`; `environment` is put before the
// command ("NAME=value ..."). The saved progress is kept in `profile` when one is given (a test
// must not play on the player's own).
inline WindowRun playWindow(const std::filesystem::path& assets, const std::string& scene,
                            const std::filesystem::path& script, double seconds,
                            const std::filesystem::path& screenshot, const std::string& environment = "",
                            const std::filesystem::path& profile = {}) {
    WindowRun r;
    std::string prefix;
    if (!std::getenv("DISPLAY")) {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
            r.skipped = "no X display and no xvfb-run (scripts/install-deps installs xvfb)";
            return r;
        }
        // Each test process looks for a free display from a number of its own: two xvfb-run -a
        // started at once from the same number may both take it, and one then fails to start.
        prefix = "xvfb-run -a -n " + std::to_string(100 + getpid() % 800) + " -s '-screen 0 1280x720x24' ";
    }
    std::string command = std::string(kChildEnvironment) + " " + environment + " " + prefix +
                          shellQuoted(std::string(SPELLWALK_BINARY_DIR) + "/spellwalk") + " play --assets " +
                          shellQuoted(assets.string()) + " --scene " + shellQuoted(scene);
    if (!script.empty()) command += " --script " + shellQuoted(script.string());
    if (!profile.empty()) command += " --profile " + shellQuoted(profile.string());
    command += " --width 640 --height 360 --screenshot " + shellQuoted(screenshot.string()) + " --at " +
               std::to_string(seconds) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        r.skipped = "cannot start the window: " + command;
        return r;
    }
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace test
