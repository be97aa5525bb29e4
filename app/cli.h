#pragma once
// The command line: `spellwalk run ...` (headless) and `spellwalk play ...` (window).

namespace app {

int runCommandLine(int argc, char** argv);

}  // namespace app
