#pragma once
// Runs the headless runner in-process with a script written to a file, capturing the trace (with
// the settings dump) and the messages.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/runner/runner.h"

namespace test {

inline app::RunResult runScript(app::RunOptions options, const std::filesystem::path& scriptFile,
                                const std::string& scriptText, std::string& trace, std::string& messages) {
    options.trace = "-";
    options.summary = false;
    if (!scriptText.empty()) {
        options.scriptFile = scriptFile.string();
        std::ofstream(scriptFile) << scriptText;
    }
    std::ostringstream t, m;
    auto r = app::run(options, t, m);
    trace = t.str();
    messages = m.str();
    return r;
}

}  // namespace test
