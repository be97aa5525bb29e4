#pragma once
// The command line: `spellwalk` (the game window), `spellwalk play ...`, `spellwalk run ...`
// (headless) and `spellwalk types` (the reference of component types). Every refusal is one line naming the option and
// what it accepts, with exit code 2.

#include <string>
#include <vector>

#include "app/runner/runner.h"

namespace app {

int runCommandLine(int argc, char** argv);

// Reads the options of `spellwalk run` as the command line does; false with the one-line refusal.
bool parseRunArguments(const std::vector<std::string>& args, RunOptions& out, std::string& error);

// The examples the help shows, one shell command line each, written from the source tree's root.
[[nodiscard]] std::vector<std::string> helpExamples();

}  // namespace app
