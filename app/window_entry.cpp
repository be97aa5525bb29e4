#include "app/window_entry.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/autoplay/autoplay.h"
#include "app/debug_overlay.h"
#include "app/log_sinks.h"
#include "app/replay/recording_input_source.h"
#include "app/replay/session_recorder.h"
#include "app/runner/runner.h"
#include "app/runner/script_player.h"
#include "app/session.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input_source.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace app {

namespace {

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// A display to open a window on; a video driver the user chose is taken at its word.
bool displayPresent() { return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER"); }

// Drivers that open windows no one can see.
bool invisibleDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    return name == "offscreen" || name == "dummy";
}

// A scene, a script, a recording or a trace asked for headless: Level 1 with the demo script
// unless a scene or a script was named, with the trace and the runner's summary.
int headlessDemo(const WindowOptions& options, const std::string& why) {
    RunOptions run;
    run.session = options.session;
    run.session.headless = true;
    run.seconds = kDemoSeconds;
    run.trace = options.trace.empty() ? "-" : options.trace;
    run.record = options.record.string();
    run.console = options.console;
    if (options.scene.empty() && options.scriptFile.empty()) {
        run.scene = "Level 1";
        const auto assets = options.session.assets.empty() ? findAssets() : options.session.assets;
        run.scriptFile = (assets / "demo.script").string();
        std::cout << why << ": running the headless demo of Level 1 (set DISPLAY to open the window)." << std::endl;
    } else {
        run.scene = options.scene;
        run.scriptFile = options.scriptFile;
        std::cout << why << ": running " << (options.scene.empty() ? "the first scene" : options.scene)
                  << " headless for " << kDemoSeconds << " s (set DISPLAY to open the window)." << std::endl;
    }
    return app::run(run, std::cout, std::cerr).exitCode;
}

// The game played without a window, as `make play` shows it to a newcomer: the autoplay player
// through every level at the normal frame time (a few seconds), a line per level and a short
// summary. What was asked for by name (a scene, a script, a recording, a trace) runs as the demo.
int headlessPlay(const WindowOptions& options, const std::string& why) {
    if (!options.scene.empty() || !options.scriptFile.empty() || !options.record.empty() || !options.trace.empty())
        return headlessDemo(options, why);
    AutoplayOptions autoplay;
    autoplay.session = options.session;
    autoplay.session.profile.clear();  // a fresh profile in memory: the autoplayer's progress is not the player's
    std::cout << why << ": the autoplay player plays the " << autoplay.levels
              << " levels headless (set DISPLAY to open the window)." << std::endl;
    const AutoplayResult result = app::autoplay(autoplay, std::cout, std::cerr);
    if (!result.error.empty()) {
        std::cerr << "spellwalk play: " << result.error << '\n';
        return 2;
    }
    printAutoplayBrief(result, std::cout);
    return result.allFinished() ? 0 : 1;
}

std::unique_ptr<engine::render::Window> openWindow(const WindowOptions& options, std::string& error) {
    engine::render::WindowDef def;
    def.width = options.width;
    def.height = options.height;
    def.vsync = options.screenshot.empty();
    def.visible = options.screenshot.empty() || displayPresent();
    return engine::render::Window::open(def, error);
}

}  // namespace

int playWindow(const WindowOptions& options) {
    Script script;
    if (!options.scriptFile.empty()) {
        std::string error;
        if (!loadScript(options.scriptFile, script, error)) {
            std::cerr << "spellwalk play: " << error << '\n';
            return 2;
        }
    }
    const bool screenshot = !options.screenshot.empty();
    if (!displayPresent()) {
        if (!screenshot) return headlessPlay(options, "No display found");
        // A screenshot needs no display: render into an offscreen surface.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    std::string error;
    auto window = openWindow(options, error);
    if (!window && screenshot && displayPresent()) {
        std::string offscreenError;
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        window = openWindow(options, offscreenError);
        if (!window) error += "; offscreen: " + offscreenError;
    }
    if (!window) {
        if (screenshot) {
            std::cerr << "spellwalk play: cannot open a window (" << error << "); " << options.screenshot
                      << " was not written\n";
            return 1;
        }
        return headlessPlay(options, "Cannot open a window (" + error + ")");
    }
    if (!screenshot && invisibleDriver()) {
        window.reset();
        return headlessPlay(options,
                            std::string("No display found (video driver ") + SDL_GetCurrentVideoDriver() + ")");
    }

    SessionOptions sessionOptions = options.session;
    sessionOptions.headless = false;
    if (sessionOptions.profile.empty()) sessionOptions.profile = defaultProfileDir();
    // The screen is the window's from the first frame, so a replay can start from the same one.
    sessionOptions.screenWidth = window->width();
    sessionOptions.screenHeight = window->height();
    std::vector<std::shared_ptr<engine::LogSink>> sinks;
    if (!addLogSinks(options.trace, options.console, std::cout, sinks, error)) {
        std::cerr << "spellwalk play: " << error << '\n';
        return 2;
    }
    auto session = Session::start(sessionOptions, sinks, error);
    if (!session) {
        std::cerr << "spellwalk play: " << error << '\n';
        return 2;
    }
    engine::Engine& engine = session->engine();
    auto input = std::make_shared<engine::input::SdlInputSource>(window->width(), window->height());
    engine::input::Input::install(engine).setSource(input);
    auto* renderer = engine::render::Renderer::install(engine, *window);
    if (!renderer || !renderer->ready()) {
        std::cerr << "spellwalk play: the renderer could not start\n";
        return 2;
    }
    // Fixed engine steps of 1/60 s under a render loop at the display's rate.
    constexpr double kStep = 1.0 / 60.0;
    std::optional<SessionRecorder> recorder;
    std::shared_ptr<RecordingInputSource> recordedInput;
    if (!options.record.empty()) {
        const auto& stored = engine.prefs().values();
        recorder.emplace(
            options.record,
            RecordingStart{
                session->sceneToStart(options.scene), sessionOptions, {stored.begin(), stored.end()}, kStep});
        if (!recorder->writable(error)) {
            std::cerr << "spellwalk play: " << error << '\n';
            return 2;
        }
        recordedInput = std::make_shared<RecordingInputSource>(input);
        engine::input::Input::install(engine).setSource(recordedInput);
    }
    if (!session->loadScene(options.scene, error)) {
        std::cerr << "spellwalk play: " << error << '\n';
        return 2;
    }
    DebugOverlay overlay(engine);
    if (options.debugOverlay) overlay.toggle();
    ScriptPlayer player(std::move(script), std::cerr);
    if (recorder) player.onCommand([&](const ScriptCommand& c) { recorder->command(engine, c); });

    double pending = 0.0;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    bool overlayKeyDown = false;
    bool shotWritten = false;
    int exitCode = 0;
    while (!player.quitRequested() && window->pollEvents(input.get())) {
        const uint64_t now = SDL_GetPerformanceCounter();
        const double frameSeconds = static_cast<double>(now - last) / ticks;
        last = now;
        // F3 shows and hides the debug overlay (on the key's press, not while it is held).
        const bool f3 = SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_F3] != 0;
        if (f3 && !overlayKeyDown) overlay.toggle();
        overlayKeyDown = f3;
        // A screenshot run steps exactly, whatever the machine's speed.
        pending += screenshot ? kStep : std::min(0.25, frameSeconds);
        int steps = 0;
        while (pending >= kStep && steps < 4) {
            player.runDue(engine, engine.time().unscaledTime);
            if (player.quitRequested()) break;
            // The device's events of this frame, after the script's commands, as the replay has them.
            if (recordedInput)
                recordedInput->take([&](const engine::input::InputEvent& e) { recorder->deviceEvent(engine, e); });
            if (auto* cam = engine::Camera::main(engine))
                renderer->setViewProjection(cam->projectionMatrix() * cam->viewMatrix());
            overlay.update(frameSeconds);
            engine.step(static_cast<float>(kStep));
            if (recorder) recorder->afterFrame(engine);
            pending -= kStep;
            ++steps;
        }
        if (steps == 4) pending = 0.0;
        if (screenshot && engine.time().unscaledTime + 1e-9 >= options.screenshotAt) {
            shotWritten = renderer->saveScreenshot(options.screenshot);
            break;
        }
        window->present();
    }
    if (player.commandsFailed() > 0) exitCode = 1;
    if (screenshot && !shotWritten) {
        std::cerr << "spellwalk play: " << options.screenshot << " was not written\n";
        exitCode = 1;
    }
    if (recorder && !recorder->write(engine.time().frameCount, error)) {
        std::cerr << "spellwalk play: " << error << '\n';
        exitCode = 1;
    }
    engine.shutdown();
    return exitCode;
}

}  // namespace app
