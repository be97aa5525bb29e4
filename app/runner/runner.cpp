/*
 * Carries a headless session from options to exit code. run() has prepare() check the limits and
 * parse the script, starts the session, stores the settings, loads the scene, then alternates
 * script commands with fixed engine steps until a limit or a quit. Results are gathered around the
 * engine's shutdown, and the recording and summary come last. The count of frames stepped drives
 * the clock, so script times and the time limit share one time base.
 */
#include "app/runner/runner.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>

#include "app/log_sinks.h"
#include "app/option_values.h"
#include "app/replay/session_recorder.h"
#include "app/runner/script_player.h"
#include "app/session.h"

namespace app {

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

bool prepare(const RunOptions& options, Script& script, std::string& error) {
    // Written as a negated range so that NaN, for which these comparisons are false, is refused as
    // well; the seconds check below does the same.
    if (!(options.dt >= kMinFrameTime && options.dt <= kMaxFrameTime))
        return error = "--dt must be from 0.0001 to 1 seconds", false;
    if (options.seconds && !(*options.seconds >= 0.0 && *options.seconds <= kMaxRunSeconds))
        return error = "--seconds must be from 0 to 100000", false;
    if (options.frames && (*options.frames < 0 || *options.frames > kMaxRunFrames))
        return error = "--frames must be from 0 to 100000000", false;
    const double seconds = options.seconds.value_or(options.frames ? kMaxRunSeconds : 10.0);
    // The frame count is worked out before anything starts. With --dt 0.0001 and --seconds 100000
    // it is about 1e9 and refused; adding --frames 600 brings it down to 600, which passes.
    double planned = std::ceil(seconds / options.dt);
    if (options.frames) planned = std::min(planned, static_cast<double>(*options.frames));
    if (planned > static_cast<double>(kMaxRunFrames))
        return error = "the run would take more than 100000000 frames; raise --dt or lower --seconds", false;
    for (const auto& [key, value] : options.prefs)
        if (key.empty() || !isUtf8(key)) return error = "--pref: a settings key must be non-empty UTF-8 text", false;
    if (!options.scriptFile.empty() && !loadScript(options.scriptFile, script, error)) return false;
    return true;
}

RunResult run(const RunOptions& options, std::ostream& traceOut, std::ostream& messages) {
    RunResult result;
    Script script;
    std::string error;
    auto cannotStart = [&](const std::string& why) {
        messages << "spellwalk run: " << why << '\n';
        result.exitCode = 2;
        return result;
    };
    if (!prepare(options, script, error)) return cannotStart(error);

    // Held here as well as in the sink list, so the counts can still be read after the engine has
    // shut down.
    auto counter = std::make_shared<CountingSink>();
    std::vector<std::shared_ptr<engine::LogSink>> sinks{counter};
    if (!addLogSinks(options.trace, options.console, traceOut, sinks, error)) return cannotStart(error);
    SessionOptions sessionOptions = options.session;
    sessionOptions.headless = true;
    auto session = Session::start(sessionOptions, sinks, error);
    if (!session) return cannotStart(error);
    engine::Engine& engine = session->engine();
    for (const auto& [k, v] : options.prefs) engine.prefs().SetInt(k, v);

    const std::string scene = session->sceneToStart(options.scene);
    std::optional<SessionRecorder> recorder;
    if (!options.record.empty()) {
        // The settings are copied before the scene loads, so the recording holds what the session
        // started from and not what the scene wrote later.
        const auto& stored = engine.prefs().values();
        recorder.emplace(options.record,
                         RecordingStart{scene, sessionOptions, {stored.begin(), stored.end()}, options.dt});
        if (!recorder->writable(error)) return cannotStart(error);
    }
    if (!session->loadScene(options.scene, error)) return cannotStart(error);

    const double seconds = options.seconds.value_or(options.frames ? kMaxRunSeconds : 10.0);
    const int64_t frames = options.frames.value_or(INT64_MAX);
    ScriptPlayer player(std::move(script), messages);
    if (recorder) player.onCommand([&](const ScriptCommand& c) { recorder->command(engine, c); });
    double unscaled = 0.0;
    // Besides a quit, whichever limit comes first ends the loop; without --frames only the seconds
    // do. The 1e-9 prevents an extra frame when the product falls a hair short of the limit.
    // --seconds 0.5 with --dt 0.1 steps five frames, starting at 0 to 0.4.
    while (result.frames < frames && unscaled + 1e-9 < seconds) {
        // Commands due by the start of this frame run before its input is sampled.
        player.runDue(engine, unscaled);
        // A quit leaves before the step, so the frame it was due in is neither run nor counted.
        if (player.quitRequested()) break;
        engine.step(static_cast<float>(options.dt));
        if (recorder) recorder->afterFrame(engine);
        ++result.frames;
        // A product, not a running sum: over a long run the sum drifts past the player's margin and
        // a command would wait a frame longer than its time says.
        unscaled = static_cast<double>(result.frames) * options.dt;
    }
    // Commands due at the very end still run; later ones are reported, not dropped silently.
    player.runDue(engine, unscaled);
    player.reportUnreached(engine, unscaled);
    result.commandsRun = player.commandsRun();
    result.commandsFailed = player.commandsFailed();
    // Commands left behind by a quit are not counted as unreached.
    result.commandsUnreached = player.quitRequested() ? 0 : static_cast<int>(player.commandsLeft());

    result.gameTime = engine.time().time;
    result.finalScene = engine.activeSceneName();
    // Counted before shutdown, while the scene is still up.
    const size_t objects = engine.objectCount();
    engine.shutdown();
    if (options.dumpPrefs) {
        for (const auto& [k, v] : engine.prefs().values()) traceOut << k << "=" << v << '\n';
    }
    // Read after shutdown, so lines logged while shutting down are included.
    result.infoLines = counter->info;
    result.errorLines = counter->errors;
    result.exitCode = result.commandsFailed > 0 ? 1 : 0;
    if (recorder && !recorder->write(result.frames, error)) {
        messages << "spellwalk: " << error << '\n';
        // A recording that was not written fails the run even when its commands all succeeded.
        result.exitCode = 1;
    }
    if (options.summary) {
        // With the trace on traceOut, the summary goes to the messages so that it does not mix
        // with the trace lines.
        std::ostream& out = options.trace == "-" ? messages : traceOut;
        out << std::fixed << std::setprecision(2) << "Spellwalk headless run\n"
            << "  scene:    " << scene << " (at the end: " << result.finalScene << ")\n"
            << "  frames:   " << result.frames << ", " << result.gameTime << " s of game time, " << unscaled
            << " s unscaled\n"
            << "  objects:  " << objects << " in the scene at the end\n"
            << "  log:      " << result.infoLines << " information lines, " << result.errorLines << " errors\n"
            << "  script:   " << result.commandsRun << " commands, " << result.commandsFailed << " failed";
        if (result.commandsUnreached > 0) out << ", " << result.commandsUnreached << " after the end of the run";
        out << '\n';
    }
    return result;
}

}  // namespace app
