#pragma once
// The game window: `spellwalk play`.

#include <filesystem>
#include <string>

#include "app/console_log.h"
#include "app/setup.h"

namespace app {

struct WindowOptions {
    SessionOptions session;  // an empty profile is the player's data folder
    std::string scene;
    int width = 1280;
    int height = 720;
    std::string scriptFile;  // runner script carried out as the game plays
    std::string screenshot;  // PNG to write, then quit
    double screenshotAt = 1.0;
    bool debugOverlay = false;     // shown from the start
    std::filesystem::path record;  // recording of the session to write, with its figures beside it
    std::string trace;             // "" none, "-" stdout, else a file (written anew)
    ConsoleLevel console = ConsoleLevel::Info;
};

// The headless demo: what a scene, a script, a recording or a trace asked for runs that long
// where there is no display.
inline constexpr double kDemoSeconds = 40.0;

// Opens the window and plays until it is closed; returns the process exit code. Without a
// display it says so and runs the autoplay player instead (the headless demo when a scene, a
// script, a recording or a trace was asked for), or, for a screenshot, renders offscreen.
int playWindow(const WindowOptions& options);

}  // namespace app
