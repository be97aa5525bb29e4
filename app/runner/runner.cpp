#include "app/runner/runner.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "game/game_types.h"

namespace app {

ScriptHandlers& scriptHandlers() {
    static ScriptHandlers handlers;
    return handlers;
}

namespace {

// Counts log lines by level for the summary.
class CountingSink final : public engine::LogSink {
public:
    int info = 0, errors = 0;
    void write(const engine::LogRecord& r) override {
        if (r.level == engine::LogLevel::Info) ++info;
        if (r.level == engine::LogLevel::Error) ++errors;
    }
};

}  // namespace

bool executeCommand(engine::Engine& engine, const ScriptCommand& cmd, bool& quit, std::string& error) {
    auto& h = scriptHandlers();
    const auto missing = [&](const char* what) {
        error = std::string(what) + " is not available in this build";
        return false;
    };
    switch (cmd.verb) {
        case Verb::Quit:
            quit = true;
            return true;
        case Verb::Pref:
            engine.prefs().SetInt(cmd.args[0], std::stoi(cmd.args[1]));
            return true;
        case Verb::Print: {
            Target t;
            if (!resolveTarget(engine, cmd.args[0], t, error)) return false;
            engine.log().runner(cmd.args[0] + " = " + readTarget(engine, t));
            return true;
        }
        case Verb::Set: {
            Target t;
            if (!resolveTarget(engine, cmd.args[0], t, error)) return false;
            return writeTarget(engine, t, cmd.args[1], error);
        }
        case Verb::Call: {
            engine::SceneObject* o = engine.Find(cmd.args[0], true);
            if (!o) return error = "no object '" + cmd.args[0] + "'", false;
            const std::string text = cmd.args.size() > 2 ? cmd.args[2] : std::string{};
            for (const auto& c : o->components())
                if (c->CallOperation(cmd.args[1], text)) return true;
            return error = "no component of '" + cmd.args[0] + "' has an operation '" + cmd.args[1] + "'", false;
        }
        case Verb::Click: {
            if (!h.click) return missing("clicking");
            Target t;
            if (!resolveTarget(engine, cmd.args[0], t, error)) return false;
            engine::SceneObject* o = heldObject(t);
            if (!o) return error = cmd.args[0] + " holds no object", false;
            return h.click(engine, *o, heldComponent(t), error);
        }
        case Verb::Pointer:
            if (!h.pointer) return missing("pointer input");
            return h.pointer(engine, cmd.args[0], std::stof(cmd.args[1]), std::stof(cmd.args[2]), error);
        case Verb::Key:
            if (!h.key) return missing("key input");
            return h.key(engine, cmd.args[0], error);
        case Verb::Draw:
            if (!h.draw) return missing("drawing figures");
            return h.draw(engine, cmd.args[0], error);
        case Verb::DrawFile:
            if (!h.drawFile) return missing("drawing figure files");
            return h.drawFile(engine, cmd.args[0], error);
        case Verb::Native:
            if (!h.native) return missing("native reports");
            return h.native(engine, cmd.args[0], error);
    }
    return error = "unknown verb", false;
}

bool prepare(const RunOptions& options, Script& script, std::string& error) {
    if (!(options.dt > 0.0) || options.dt > 1.0) return error = "--dt must be in (0, 1] seconds", false;
    if (options.seconds && !(*options.seconds >= 0.0)) return error = "--seconds must not be negative", false;
    if (options.frames && *options.frames < 0) return error = "--frames must not be negative", false;
    if (!options.scriptFile.empty() && !loadScript(options.scriptFile, script, error)) return false;
    return true;
}

RunResult run(const RunOptions& options, std::ostream& traceOut, std::ostream& messages) {
    RunResult result;
    Script script;
    std::string error;
    if (!prepare(options, script, error)) {
        messages << "spellwalk run: " << error << '\n';
        result.exitCode = 2;
        return result;
    }
    registerAllTypes();
    installScriptHandlers();
    game::resetProcessState();
    SessionOptions session = options.session;
    session.headless = true;
    const engine::EngineConfig config = engineConfig(session);
    engine::Engine engine(config);

    auto counter = std::make_shared<CountingSink>();
    engine.log().addSink(counter);
    std::shared_ptr<engine::LogSink> trace;
    if (options.trace == "-") {
        trace = std::make_shared<engine::StreamSink>(traceOut);
    } else if (!options.trace.empty()) {
        auto file = std::make_shared<engine::FileSink>(options.trace);
        if (!file->isOpen()) {
            messages << "spellwalk run: cannot write the trace file " << options.trace << '\n';
            result.exitCode = 2;
            return result;
        }
        trace = file;
    }
    if (trace) engine.log().addSink(trace);
    if (options.trace != "-") engine.log().addSink(std::make_shared<engine::ConsoleSink>(false));

    installServices(engine, options.session);
    for (const auto& [k, v] : options.prefs) engine.prefs().SetInt(k, v);

    auto loadedToken = engine.sceneLoaded.subscribe([&](const std::string& name, int index) {
        engine.log().runner("scene loaded \"" + name + "\" (index " + std::to_string(index) + ")");
    });
    (void)loadedToken;

    const std::string scene = options.scene.empty() ? engine.sceneName(0) : options.scene;
    if (scene.empty() || engine.sceneIndex(scene) < 0) {
        messages << "spellwalk run: no scene \"" << scene << "\" in the build list of " << config.assetsDir.string()
                 << '\n';
        result.exitCode = 2;
        return result;
    }
    if (!engine.LoadSceneNow(scene)) {
        messages << "spellwalk run: the scene \"" << scene << "\" could not be loaded\n";
        result.exitCode = 2;
        return result;
    }

    const double seconds = options.seconds.value_or(options.frames ? 1e300 : 10.0);
    const int64_t frames = options.frames.value_or(INT64_MAX);
    size_t next = 0;
    bool quit = false;
    double unscaled = 0.0;
    while (!quit && result.frames < frames && unscaled + 1e-9 < seconds) {
        // Commands due by the start of this frame run before its input is sampled.
        while (next < script.commands.size() && script.commands[next].at <= unscaled + 1e-9 && !quit) {
            const ScriptCommand& cmd = script.commands[next++];
            engine.log().runner("script " + cmd.text);
            ++result.commandsRun;
            std::string why;
            if (!executeCommand(engine, cmd, quit, why)) {
                ++result.commandsFailed;
                engine.log().runner("script " + script.file + ":" + std::to_string(cmd.line) + " failed: " + why);
                messages << script.file << ":" << cmd.line << ": " << why << '\n';
            }
        }
        if (quit) break;
        engine.step(static_cast<float>(options.dt));
        ++result.frames;
        unscaled += options.dt;
    }
    result.gameTime = engine.time().time;
    result.finalScene = engine.activeSceneName();
    const size_t objects = engine.objectCount();
    engine.shutdown();
    if (options.dumpPrefs) {
        for (const auto& [k, v] : engine.prefs().values()) traceOut << k << "=" << v << '\n';
    }
    result.infoLines = counter->info;
    result.errorLines = counter->errors;
    result.exitCode = result.commandsFailed > 0 ? 1 : 0;
    if (options.summary) {
        std::ostream& out = options.trace == "-" ? messages : traceOut;
        out << std::fixed << std::setprecision(2) << "Spellwalk headless run\n"
            << "  scene:    " << scene << " (at the end: " << result.finalScene << ")\n"
            << "  frames:   " << result.frames << ", " << result.gameTime << " s of game time, " << unscaled
            << " s unscaled\n"
            << "  objects:  " << objects << " in the scene at the end\n"
            << "  log:      " << result.infoLines << " information lines, " << result.errorLines << " errors\n"
            << "  script:   " << result.commandsRun << " commands, " << result.commandsFailed << " failed\n";
    }
    return result;
}

}  // namespace app
