#pragma once
// The headless runner: plays a scene without a window at a fixed frame time, carries out a
// script, writes the trace and reports a summary. `spellwalk run` is a thin command line over it.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/console_log.h"
#include "app/runner/script.h"
#include "app/runner/target.h"
#include "app/setup.h"

namespace app {

// The bounds of a run, shared by the command line and prepare(): every run ends.
inline constexpr double kMinFrameTime = 0.0001;  // seconds
inline constexpr double kMaxFrameTime = 1.0;
inline constexpr double kMaxRunSeconds = 100000.0;
inline constexpr int64_t kMaxRunFrames = 100000000;

struct RunOptions {
    SessionOptions session;
    std::string scene;              // empty: the first scene of the build list
    std::optional<double> seconds;  // unscaled seconds to run
    std::optional<int64_t> frames;  // or a frame count
    double dt = 1.0 / 60.0;
    std::vector<std::pair<std::string, int32_t>> prefs;  // set before the scene loads
    std::string scriptFile;
    std::string trace;   // "" none, "-" stdout, else a file (written anew)
    std::string record;  // a recording of the run to write (`spellwalk play --record` without a display)
    bool dumpPrefs = false;
    bool summary = true;
    ConsoleLevel console = ConsoleLevel::Error;  // what reaches the terminal when the trace does not
};

struct RunResult {
    int exitCode = 0;  // 0 ok, 1 a command failed (or the recording was not written), 2 the run could not start
    int64_t frames = 0;
    double gameTime = 0.0;
    int infoLines = 0;
    int errorLines = 0;
    int commandsRun = 0;
    int commandsFailed = 0;
    int commandsUnreached = 0;  // due after the end of the run
    std::string finalScene;
};

// Runs; trace lines go to `traceOut` when the trace is "-".
RunResult run(const RunOptions& options, std::ostream& traceOut, std::ostream& messages);

// Validates options and parses the script; false with a message when the run cannot start.
bool prepare(const RunOptions& options, Script& script, std::string& error);

}  // namespace app
