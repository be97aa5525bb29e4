/*
 * Turns a SessionOptions into what an engine needs to start, in two stages. First engineConfig()
 * builds the configuration, filling in an assets folder and a type registry where the options
 * leave them empty. Once the engine exists, installServices() applies the rest to it: screen,
 * network state, channel, advertising simulator and platform. The path finders try candidates in
 * order and end in a fallback they don't check, so a caller that needs the file must test for it.
 */
#include "app/setup.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/app_platform/application.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "engine/screen/screen.h"
#include "game/game_types.h"
#include "game/services/channel_setting.h"
#include "game/services/ios_quilo_callback.h"

namespace app {

namespace fs = std::filesystem;

fs::path findAssets() {
    // An empty variable counts as unset. A set one wins without a look for project.json, so a
    // wrong folder shows up as the error of Session::start() instead of another folder being used
    // silently.
    if (const char* env = std::getenv("SPELLWALK_ASSETS"); env && *env) return env;
#ifdef SPELLWALK_DEFAULT_ASSETS
    if (fs::exists(fs::path(SPELLWALK_DEFAULT_ASSETS) / "project.json")) return SPELLWALK_DEFAULT_ASSETS;
#endif
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Three levels, nearest first: for /opt/g/build/bin/play these are
        // /opt/g/build/bin/assets, /opt/g/build/assets and /opt/g/assets.
        for (const fs::path& p : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets",
                                  exe.parent_path().parent_path().parent_path() / "assets"})
            if (fs::exists(p / "project.json")) return p;
    }
    // Relative to the working directory.
    return "assets";
}

fs::path defaultProfileDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "spellwalk";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/spellwalk";
    return ".spellwalk";
}

engine::EngineConfig engineConfig(const SessionOptions& options) {
    engine::EngineConfig config;
    config.assetsDir = options.assets.empty() ? findAssets() : options.assets;
    // An empty profile stays empty here; playWindow() puts in defaultProfileDir() before it starts
    // its session.
    config.profileDir = options.profile;
    config.seed = options.seed;
    config.headless = options.headless;
    config.types = options.types ? options.types : allTypes();
    return config;
}

std::shared_ptr<engine::TypeRegistry> allTypes() {
    auto registry = std::make_shared<engine::TypeRegistry>();
    engine::registerEngineTypes(*registry);
    game::registerGameTypes(*registry);
    return registry;
}

fs::path findAdSimulator() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::is_regular_file(exe.parent_path() / "ad_simulator", ec)) return exe.parent_path() / "ad_simulator";
#ifdef SPELLWALK_AD_SIMULATOR
    return SPELLWALK_AD_SIMULATOR;
#else
    return "ad_simulator";
#endif
}

// Each word is looked up in one list only, chosen by whether it has an '=': "skip=1" and a bare
// "seconds" are both refused. One bad word discards the whole text, while empty text gives an
// empty list, not nullopt.
std::optional<std::vector<std::string>> adSimulatorArgs(const std::string& words) {
    static const std::vector<std::string> kFlags{"fail-load", "fail-show",  "skip",
                                                 "no-fill",   "fail-login", "fail-init"};
    static const std::vector<std::string> kValues{"seconds", "channel-value", "blocked"};
    std::vector<std::string> args;
    std::istringstream in(words);
    for (std::string word; in >> word;) {
        const auto equals = word.find('=');
        // Without an '=' the position is npos, and substr then takes the whole word.
        const std::string name = word.substr(0, equals);
        const auto& known = equals == std::string::npos ? kFlags : kValues;
        if (std::find(known.begin(), known.end(), name) == known.end()) return std::nullopt;
        args.push_back("--" + name);
        // The value is an argument of its own, so "seconds=3" adds "--seconds" and then "3". Only
        // the first '=' splits.
        if (equals != std::string::npos) args.push_back(word.substr(equals + 1));
    }
    return args;
}

std::optional<engine::RuntimePlatform> parsePlatform(const std::string& text) {
    for (auto platform :
         {engine::RuntimePlatform::Desktop, engine::RuntimePlatform::Android, engine::RuntimePlatform::IOS})
        if (text == engine::toString(platform)) return platform;
    return std::nullopt;
}

void installServices(engine::Engine& engine, const SessionOptions& options) {
    engine::installEngineServices(engine);
    // Both sizes must be positive; one alone changes nothing.
    if (options.screenWidth > 0 && options.screenHeight > 0)
        engine::Screen::install(engine).setSize(options.screenWidth, options.screenHeight);
    if (options.safeAreaTop > 0) {
        // A simulated notch: the top of the screen is not safe for the interface.
        auto& screen = engine::Screen::install(engine);
        // Read, change one edge and write back, so the other insets keep their values.
        auto insets = screen.insets();
        insets.top = static_cast<float>(options.safeAreaTop);
        screen.setInsets(insets);
    }
    if (options.offline) engine::Application::of(engine).setOffline(true);
    if (!options.channel.empty()) {
        if (auto channel = VelaSDK::parseChannel(options.channel)) {
            VelaSDK::ChannelSetting::of(engine).setChannel(*channel);
        } else {
            engine.log().error("Services: unknown channel '" + options.channel + "'; using the no-ad channel");
        }
    }
    // The program comes first and its arguments follow. When the options are refused, the path is
    // still set, with no arguments.
    std::vector<std::string> simulator{findAdSimulator().string()};
    if (const auto args = adSimulatorArgs(options.adSimulator))
        simulator.insert(simulator.end(), args->begin(), args->end());
    else
        engine.log().error("Services: the advertising simulator options '" + options.adSimulator + "' are ignored");
    VelaSDK::ChannelSetting::of(engine).setNativeSimulator(std::move(simulator));
    // Text that names no platform leaves the application's platform as it was.
    if (const auto platform = parsePlatform(options.platform)) {
        engine::Application::of(engine).setPlatform(*platform);
        // On iOS the native side reports to the object "OSEvent" (here the runner's `call` does).
        if (*platform == engine::RuntimePlatform::IOS) (void)VelaSDK::IosQuiloCallBack::InitCallback(engine);
    }
}

}  // namespace app
