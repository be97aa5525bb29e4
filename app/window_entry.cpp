#include "app/window_entry.h"

#include <SDL2/SDL.h>

#include <iostream>

#include "app/runner/runner.h"
#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input_source.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "game/game_types.h"

namespace app {

namespace {

int headlessInstead(const WindowOptions& options) {
    RunOptions run;
    run.session = options.session;
    run.session.headless = true;
    run.scene = options.scene;
    run.seconds = 10.0;
    return app::run(run, std::cout, std::cerr).exitCode;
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
    registerAllTypes();
    installScriptHandlers();
    game::resetProcessState();
    engine::render::WindowDef def;
    def.width = options.width;
    def.height = options.height;
    def.vsync = options.screenshot.empty();
    std::string error;
    auto window = engine::render::Window::open(def, error);
    if (!window) {
        std::cerr << "spellwalk play: cannot open a window (" << error << "); running the scene headless instead\n";
        return headlessInstead(options);
    }

    SessionOptions session = options.session;
    session.headless = false;
    engine::Engine engine(engineConfig(session));
    engine.log().addSink(std::make_shared<engine::ConsoleSink>(true));
    installServices(engine, options.session);
    auto input = std::make_shared<engine::input::SdlInputSource>(window->width(), window->height());
    engine::input::Input::install(engine).setSource(input);
    auto* renderer = engine::render::Renderer::install(engine, *window);
    if (!renderer || !renderer->ready()) {
        std::cerr << "spellwalk play: the renderer could not start\n";
        return 2;
    }
    const std::string scene = options.scene.empty() ? engine.sceneName(0) : options.scene;
    if (!engine.LoadSceneNow(scene)) {
        std::cerr << "spellwalk play: the scene \"" << scene << "\" could not be loaded\n";
        return 2;
    }

    // Fixed engine steps of 1/60 s under a render loop at the display's rate.
    constexpr double kStep = 1.0 / 60.0;
    double pending = 0.0;
    uint64_t last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    int exitCode = 0;
    size_t nextCommand = 0;
    bool quit = false;
    while (!quit && window->pollEvents(input.get())) {
        const uint64_t now = SDL_GetPerformanceCounter();
        // A screenshot run steps exactly, whatever the machine's speed.
        pending += options.screenshot.empty() ? std::min(0.25, static_cast<double>(now - last) / ticks) : kStep;
        last = now;
        int steps = 0;
        while (pending >= kStep && steps < 4 && !quit) {
            while (nextCommand < script.commands.size() &&
                   script.commands[nextCommand].at <= engine.time().unscaledTime + 1e-9) {
                const ScriptCommand& cmd = script.commands[nextCommand++];
                std::string why;
                if (!executeCommand(engine, cmd, quit, why)) {
                    std::cerr << script.file << ":" << cmd.line << ": " << why << '\n';
                    exitCode = 1;
                }
            }
            if (auto* cam = engine::Camera::main(engine))
                renderer->setViewProjection(cam->projectionMatrix() * cam->viewMatrix());
            engine.step(static_cast<float>(kStep));
            pending -= kStep;
            ++steps;
        }
        if (steps == 4) pending = 0.0;
        if (!options.screenshot.empty() && engine.time().unscaledTime + 1e-9 >= options.screenshotAt) {
            if (!renderer->saveScreenshot(options.screenshot)) {
                std::cerr << "spellwalk play: could not write " << options.screenshot << '\n';
                exitCode = 1;
            }
            break;
        }
        window->present();
    }
    engine.shutdown();
    return exitCode;
}

}  // namespace app
