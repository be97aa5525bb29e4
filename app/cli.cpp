#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>

#include "app/runner/runner.h"
#include "app/window_entry.h"

namespace app {

namespace {

bool parsePref(const std::string& text, std::pair<std::string, int32_t>& out, std::string& error) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return error = "--pref expects KEY=VALUE, got '" + text + "'", false;
    const std::string value = text.substr(eq + 1);
    int32_t v = 0;
    auto r = std::from_chars(value.data(), value.data() + value.size(), v);
    if (r.ec != std::errc() || r.ptr != value.data() + value.size())
        return error = "--pref " + text + ": the value must be a 32-bit integer", false;
    out = {text.substr(0, eq), v};
    return true;
}

void addSessionOptions(CLI::App& cmd, SessionOptions& s, std::string& assets, std::string& profile,
                       const std::string& profileDefault) {
    cmd.add_option("--assets", assets,
                   "Folder with project.json, scenes/ and templates/ (default: found automatically)");
    cmd.add_option("--profile", profile, "Folder of the saved progress, prefs.json (default: " + profileDefault + ")");
    cmd.add_option("--seed", s.seed, "Seed of the random generator")->capture_default_str();
    cmd.add_flag("--offline", s.offline, "Run with the internet unreachable");
    cmd.add_option("--channel", s.channel, "Services channel: noad (default), storetest or android");
    cmd.add_option("--safe-area-top", s.safeAreaTop, "Simulate a notch: pixels cut from the top of the screen");
}

}  // namespace

int runCommandLine(int argc, char** argv) {
    CLI::App cli{"Spellwalk: draw figures to cast spells on a wizard's walk through 20 levels."};
    cli.require_subcommand(1);

    RunOptions run;
    std::string runAssets, runProfile;
    std::vector<std::string> prefs;
    double seconds = -1;
    int64_t frames = -1;
    auto* runCmd =
        cli.add_subcommand("run", "Play a scene headless (no window) and print its trace: the test interface");
    runCmd->add_option("--scene", run.scene, "Scene to load (default: the first of the build list)");
    runCmd->add_option("--seconds", seconds, "Unscaled seconds to run (default 10)");
    runCmd->add_option("--frames", frames, "Frames to run, instead of --seconds");
    runCmd->add_option("--dt", run.dt, "Frame time in seconds")->capture_default_str();
    runCmd->add_option("--pref", prefs, "Set a stored value before the scene loads: KEY=VALUE (repeatable)");
    runCmd->add_option("--script", run.scriptFile,
                       "Script of timed commands: '<seconds> <verb> <args>' with verbs pointer, click, key, draw, "
                       "draw-file, set, print, pref, native, call, quit");
    runCmd->add_option("--trace", run.trace,
                       "Write the trace ('<frame> <game time> I|E|R <text>' lines) to FILE, or - for stdout");
    runCmd->add_flag("--dump-prefs", run.dumpPrefs, "Print the settings store at the end as KEY=VALUE lines");
    bool noSummary = false;
    runCmd->add_flag("--no-summary", noSummary, "Do not print the summary at the end");
    addSessionOptions(*runCmd, run.session, runAssets, runProfile, "kept in memory for the run");
    runCmd->footer(
        "Exit code: 0 when the run went through, 1 when a script command could not be carried out, 2 when the run "
        "could not start (bad option, malformed script line, missing scene).\n"
        "Targets: /Object/Path, /Object/Path:active, /Object/Path:Type.field, Type.field, Type#k.field (k-th "
        "component of that type in scene order, from 0).\n"
        "Without --profile the settings store lives in memory for the run.");

    WindowOptions window;
    std::string playAssets, playProfile;
    auto* playCmd = cli.add_subcommand("play", "Open the game window (where there is a display)");
    playCmd->add_option("--scene", window.scene, "Scene to start in (default: the first of the build list)");
    playCmd->add_option("--width", window.width, "Window width in pixels")->capture_default_str();
    playCmd->add_option("--height", window.height, "Window height in pixels")->capture_default_str();
    playCmd->add_option("--script", window.scriptFile, "Runner script carried out as the game plays (see run --help)");
    playCmd->add_option("--screenshot", window.screenshot, "Render to this PNG file and quit (with --at)");
    playCmd->add_option("--at", window.screenshotAt, "Seconds of play before the screenshot")->capture_default_str();
    addSessionOptions(*playCmd, window.session, playAssets, playProfile, "$XDG_DATA_HOME/spellwalk");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    if (runCmd->parsed()) {
        if (seconds >= 0)
            run.seconds = seconds;
        else if (runCmd->count("--seconds")) {
            std::cerr << "spellwalk run: --seconds must not be negative\n";
            return 2;
        }
        if (frames >= 0)
            run.frames = frames;
        else if (runCmd->count("--frames")) {
            std::cerr << "spellwalk run: --frames must not be negative\n";
            return 2;
        }
        for (const auto& p : prefs) {
            std::pair<std::string, int32_t> kv;
            std::string error;
            if (!parsePref(p, kv, error)) {
                std::cerr << "spellwalk run: " << error << '\n';
                return 2;
            }
            run.prefs.push_back(kv);
        }
        run.summary = !noSummary;
        run.session.assets = runAssets;
        run.session.profile = runProfile;
        return app::run(run, std::cout, std::cerr).exitCode;
    }
    window.session.assets = playAssets;
    window.session.profile = playProfile.empty() ? defaultProfileDir() : std::filesystem::path(playProfile);
    window.session.headless = false;
    return playWindow(window);
}

}  // namespace app
