#pragma once
// The game window: `spellwalk play`.

#include <string>

#include "app/setup.h"

namespace app {

struct WindowOptions {
    SessionOptions session;
    std::string scene;
    int width = 1280;
    int height = 720;
    std::string scriptFile;  // runner script carried out as the game plays
    std::string screenshot;  // PNG to write, then quit
    double screenshotAt = 1.0;
};

// Opens the window and plays until it is closed; returns the process exit code.
int playWindow(const WindowOptions& options);

}  // namespace app
