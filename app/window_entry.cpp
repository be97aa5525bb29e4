#include "app/window_entry.h"

#include <iostream>

#include "app/runner/runner.h"

namespace app {

int playWindow(const WindowOptions& options) {
    // This build has no renderer yet: play the scene headless and report what happened.
    std::cerr << "spellwalk play: this build has no game window yet; running the scene headless instead\n";
    RunOptions run;
    run.session = options.session;
    run.session.headless = true;
    run.scene = options.scene;
    run.seconds = 10.0;
    return app::run(run, std::cout, std::cerr).exitCode;
}

}  // namespace app
