#pragma once
// The headless runner: plays a scene without a window at a fixed frame time, carries out a
// script, writes the trace and reports a summary. `spellwalk run` is a thin command line over it.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/script.h"
#include "app/runner/target.h"
#include "app/setup.h"

namespace app {

struct RunOptions {
    SessionOptions session;
    std::string scene;              // empty: the first scene of the build list
    std::optional<double> seconds;  // unscaled seconds to run
    std::optional<int64_t> frames;  // or a frame count
    double dt = 1.0 / 60.0;
    std::vector<std::pair<std::string, int32_t>> prefs;  // set before the scene loads
    std::string scriptFile;
    std::string trace;  // "" none, "-" stdout, else a file
    bool dumpPrefs = false;
    bool summary = true;
};

// Carries out the verbs whose engine service provides them; a verb without a handler cannot be
// carried out in this build. Each returns false with a reason on failure.
struct ScriptHandlers {
    std::function<bool(engine::Engine&, const std::string& action, float x, float y, std::string& error)> pointer;
    std::function<bool(engine::Engine&, engine::SceneObject& target, engine::Component* held, std::string& error)>
        click;
    std::function<bool(engine::Engine&, const std::string& key, std::string& error)> key;
    std::function<bool(engine::Engine&, const std::string& patternId, std::string& error)> draw;
    std::function<bool(engine::Engine&, const std::string& path, std::string& error)> drawFile;
    std::function<bool(engine::Engine&, const std::string& json, std::string& error)> native;
};

// The handlers of every service linked into this build; installScriptHandlers fills them.
ScriptHandlers& scriptHandlers();
void installScriptHandlers();

struct RunResult {
    int exitCode = 0;  // 0 ok, 1 a command failed, 2 the run could not start
    int64_t frames = 0;
    double gameTime = 0.0;
    int infoLines = 0;
    int errorLines = 0;
    int commandsRun = 0;
    int commandsFailed = 0;
    std::string finalScene;
};

// Runs; trace lines go to `traceOut` when the trace is "-".
RunResult run(const RunOptions& options, std::ostream& traceOut, std::ostream& messages);

// Carries out one script command now; false with a reason when it cannot be carried out.
bool executeCommand(engine::Engine& engine, const ScriptCommand& cmd, bool& quit, std::string& error);

// Validates options and parses the script; false with a message when the run cannot start.
bool prepare(const RunOptions& options, Script& script, std::string& error);

}  // namespace app
