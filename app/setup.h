#pragma once
// Start-up shared by the window and the headless runner: where assets and saved progress live,
// the registration of every component type, and the engine services a session gets.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app_platform/application.h"
#include "engine/core/engine.h"

namespace app {

struct SessionOptions {
    std::filesystem::path assets;   // empty: found automatically
    std::filesystem::path profile;  // empty: the player's data folder (window) or memory (runner)
    uint64_t seed = 1;
    bool headless = true;
    bool offline = false;     // internet unreachable
    std::string channel;      // services channel override ("noad", "storetest", "android")
    std::string adSimulator;  // how the advertising simulator behaves: "skip seconds=3" (its options)
    std::string platform;     // the platform to behave as ("desktop", "android", "ios"); empty: this build's
    int safeAreaTop = 0;      // simulated notch, pixels
    // The component types of the session; empty: every engine and game type (allTypes()).
    std::shared_ptr<engine::TypeRegistry> types;
    int screenWidth = 0;  // screen size in pixels; 0 keeps the project's (1280 x 720 by default)
    int screenHeight = 0;
};

// $SPELLWALK_ASSETS, else the source tree's assets/, else assets/ beside the executable.
[[nodiscard]] std::filesystem::path findAssets();
// $XDG_DATA_HOME/spellwalk, else ~/.local/share/spellwalk.
[[nodiscard]] std::filesystem::path defaultProfileDir();

// A registry of every engine and game component type.
[[nodiscard]] std::shared_ptr<engine::TypeRegistry> allTypes();
// The engine configuration of a session: assets found and every type registered when not given.
[[nodiscard]] engine::EngineConfig engineConfig(const SessionOptions& options);

// The advertising simulator: beside the executable, else the one this build made.
[[nodiscard]] std::filesystem::path findAdSimulator();

// The simulator's command-line options for "skip seconds=3" (--skip --seconds 3); nullopt when a
// word names no option (its values are the simulator's to check).
[[nodiscard]] std::optional<std::vector<std::string>> adSimulatorArgs(const std::string& words);

// "desktop", "android" or "ios"; nullopt for anything else.
[[nodiscard]] std::optional<engine::RuntimePlatform> parsePlatform(const std::string& text);

// Adds the engine services a session runs with.
void installServices(engine::Engine& engine, const SessionOptions& options);

}  // namespace app
