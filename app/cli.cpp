/*
 * Turns the program's arguments into option structs and starts the command they name. A command's
 * options are declared once, with their conversion and the text of what they accept; CLI11 gathers
 * the raw strings, and the conversions run after its parse, so refusals can be worded here in one
 * line. Control passes from runCommandLine to parse, whose outcome picks the runner, the type
 * list, the autoplay player or the window. A replay sends a second argument list, taken from the
 * recording, through a fresh command line of the same kind.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <deque>
#include <functional>
#include <iostream>

#include "app/autoplay/autoplay.h"
#include "app/option_values.h"
#include "app/replay/replay_file.h"
#include "app/runner/runner.h"
#include "app/runner/verbs.h"
#include "app/setup.h"
#include "app/window_entry.h"
#include "engine/core/type_reference.h"
#include "game/services/channel_setting.h"

namespace app {

namespace {

const std::vector<std::string> kRunExamples{
    R"(spellwalk run --scene "Level 1" --seconds 40 --script assets/demo.script --trace -)",
    R"(spellwalk run --scene Launcher --seconds 2 --pref saveLeveL=3 --dump-prefs)",
    R"(spellwalk run --scene "Level 1" --frames 120 --log-level info)",
    R"(spellwalk run --replay session.replay)",
};
const std::vector<std::string> kPlayExamples{
    R"(spellwalk play --scene "Level 2")",
    R"(spellwalk play --screenshot shot.png --at 2)",
    R"(spellwalk play --script assets/demo.script --screenshot win.png --at 39)",
    R"(spellwalk play --record session.replay)",
};

// After the play examples: the recording's figures are the samples of the last.
const std::vector<std::string> kAutoplayExamples{
    R"(spellwalk autoplay)",
    R"(spellwalk autoplay --levels 3 --dt 0.05)",
    R"(spellwalk autoplay --levels 1 --samples session.replay.figures)",
};

// Play comes first because both other groups use what its --record example writes: run replays
// session.replay and autoplay draws from session.replay.figures.
std::vector<std::string> allExamples() {
    std::vector<std::string> all = kPlayExamples;
    all.insert(all.end(), kRunExamples.begin(), kRunExamples.end());
    all.insert(all.end(), kAutoplayExamples.begin(), kAutoplayExamples.end());
    return all;
}

std::string examplesFooter(const std::vector<std::string>& examples) {
    std::string out = "Examples:\n";
    for (const auto& e : examples) out += "  " + e + "\n";
    return out;
}

// A command's options, each declared once with what it accepts. CLI11 reads every value as text
// and they are converted here, so a refusal names the option and what it accepts, in one line.
class OptionSet {
public:
    // Keeps a reference, so the command has to outlive the set.
    explicit OptionSet(CLI::App& command) : command_(command) {}

    // An option taking one value; `apply` converts and stores it, false when the text is refused.
    void value(const std::string& name, const std::string& valueName, const std::string& help,
               const std::string& accepts, std::function<bool(const std::string&)> apply,
               const std::string& byDefault = "") {
        // The entry is stored before the option is declared, because CLI11 keeps a reference to
        // e.text and writes the value there during the parse.
        Entry& e = entries_.emplace_back(Entry{name, accepts, std::move(apply), {}, {}});
        command_
            .add_option(name, e.text, help + " (" + accepts + (byDefault.empty() ? "" : "; default " + byDefault) + ")")
            ->type_name(valueName);
    }
    // An option that may be given again; `apply` runs for each value in order.
    void repeated(const std::string& name, const std::string& valueName, const std::string& help,
                  const std::string& accepts, std::function<bool(const std::string&)> apply) {
        // One value is taken for each time the option is given. Without allow_extra_args(false) an
        // option bound to a vector would also swallow the plain words that follow it.
        Entry& e = entries_.emplace_back(Entry{name, accepts, std::move(apply), {}, {}});
        command_.add_option(name, e.texts, help + " (" + accepts + "; repeatable)")
            ->type_name(valueName)
            ->allow_extra_args(false);
    }
    // CLI11 sets the bool itself during the parse, so a flag has no entry here and needs no
    // conversion.
    void flag(const std::string& name, const std::string& help, bool& out) { command_.add_flag(name, out, help); }

    // Converts the values given; false with the refusal.
    bool apply(std::string& error) const {
        // Runs in the order of declaration and stops at the first refusal. Values converted before
        // it are already stored, so after false the targets are part old, part new and should not
        // be used.
        for (const Entry& e : entries_) {
            std::vector<std::string> given = e.texts;
            // The count tells an option given as an empty text from one that was left out; both
            // have an empty e.text, but the first must still reach its conversion.
            if (command_.count(e.name) && given.empty()) given.push_back(e.text);
            for (const std::string& text : given)
                if (!e.apply(text)) return error = e.name + " accepts " + e.accepts + ", got '" + text + "'", false;
        }
        return true;
    }

    // Null for a flag or an unknown name. The pointer leads into the entry and stays good as long
    // as the set does.
    [[nodiscard]] const std::string* accepts(const std::string& name) const {
        for (const Entry& e : entries_)
            if (e.name == name) return &e.accepts;
        return nullptr;
    }

private:
    struct Entry {
        std::string name;
        std::string accepts;
        std::function<bool(const std::string&)> apply;
        std::string text;                // a single value as given
        std::vector<std::string> texts;  // every value of a repeatable option
    };
    CLI::App& command_;
    std::deque<Entry> entries_;  // stable addresses: CLI11 writes into them
};

// The returned function holds a reference to the target, so the target must live until apply() has
// run. The bounds have to fit T, since the value is cast without another check; a refused text
// leaves the target unchanged.
template <class T>
std::function<bool(const std::string&)> whole(T& out, int64_t min, int64_t max) {
    return [&out, min, max](const std::string& s) {
        const auto v = parseWholeNumber(s, min, max);
        if (v) out = static_cast<T>(*v);
        return v.has_value();
    };
}

std::function<bool(const std::string&)> decimal(double& out, double min, double max) {
    return [&out, min, max](const std::string& s) {
        const auto v = parseDecimal(s, min, max);
        if (v) out = *v;
        return v.has_value();
    };
}

// Takes any text, an empty one included; whether a scene or file of that name exists shows up
// later.
std::function<bool(const std::string&)> text(std::string& out) {
    return [&out](const std::string& s) { return out = s, true; };
}

// Stores before it checks, which does no harm because a refusal ends the parse and the options are
// then not used.
std::function<bool(const std::string&)> path(std::filesystem::path& out) {
    return [&out](const std::string& s) { return out = s, !s.empty(); };
}

std::function<bool(const std::string&)> consoleLevel(ConsoleLevel& out) {
    return [&out](const std::string& s) {
        const auto level = parseConsoleLevel(s);
        if (level) out = *level;
        return level.has_value();
    };
}

// Shared by run, play and autoplay. The two default texts only word the help; the values that
// apply when an option is left out are the ones already in the structs.
void addSessionOptions(OptionSet& options, SessionOptions& s, ConsoleLevel& console, const std::string& profileDefault,
                       const std::string& consoleDefault) {
    options.value("--assets", "DIR", "Folder with project.json, scenes/ and templates/",
                  "a folder holding project.json", path(s.assets), "found automatically");
    options.value("--profile", "DIR", "Folder of the saved progress, prefs.json", "a folder", path(s.profile),
                  profileDefault);
    // Has its own conversion because whole() works on int64_t, which ends at 9223372036854775807,
    // half of the seed's range.
    options.value(
        "--seed", "N", "Seed of the random generator", "a whole number from 0 to 18446744073709551615",
        [&s](const std::string& t) {
            const auto v = parseUnsigned64(t);
            if (v) s.seed = *v;
            return v.has_value();
        },
        "1");
    options.flag("--offline", "Run with the internet unreachable", s.offline);
    // The parse is used as a test here, and for --ad-sim and --platform below; what is kept is the
    // text as typed.
    options.value(
        "--channel", "NAME", "Services channel", "noad, storetest or android",
        [&s](const std::string& t) { return s.channel = t, VelaSDK::parseChannel(t).has_value(); }, "noad");
    options.value("--ad-sim", "OPTIONS",
                  "How the advertising simulator of the android channel behaves, e.g. \"skip seconds=3\"",
                  "words of fail-load, fail-show, skip, no-fill, fail-login, fail-init, seconds=S, channel-value=N, "
                  "blocked=WORD",
                  [&s](const std::string& t) { return s.adSimulator = t, adSimulatorArgs(t).has_value(); });
    options.value(
        "--platform", "NAME", "Behave as the game on this platform (device keys, native reports)",
        "desktop, android or ios", [&s](const std::string& t) { return s.platform = t, parsePlatform(t).has_value(); },
        "this build's");
    options.value("--safe-area-top", "PX", "Simulate a notch: pixels cut from the top of the screen",
                  "a whole number of pixels from 0 to 4096", whole(s.safeAreaTop, 0, 4096));
    options.value("--log-level", "LEVEL",
                  "What the terminal shows: errors only (error), information lines too (info), the runner's own "
                  "lines too (all)",
                  "error, info or all", consoleLevel(console), consoleDefault);
}

// The text of an error CLI11 found: an unknown option, a missing value.
std::string parseRefusal(const OptionSet* options, const CLI::ParseError& e) {
    // Recognises CLI11's message for an option without its value by its shape: it starts with the
    // option's name and a colon and says "missing" after it. For --seconds this becomes "--seconds
    // needs a value: a number of seconds from 0 to 100000". Messages of another shape pass
    // unchanged, so a new wording in the library would merely lose the extra help.
    const std::string what = e.what();
    const size_t colon = what.find(':');
    if (colon != std::string::npos && what.rfind("--", 0) == 0 && what.find("missing", colon) != std::string::npos) {
        const std::string name = what.substr(0, colon);
        // There is no option set for the top level and for types, and flags are not in any, so the
        // shorter sentence below covers those.
        if (const std::string* accepts = options ? options->accepts(name) : nullptr)
            return name + " needs a value: " + *accepts;
        return name + " needs a value";
    }
    return what;
}

// Names the first leftover alone, and needs at least one: callers check that the list is not
// empty. A leading dash decides between the two wordings.
std::string extrasRefusal(const std::string& command, const std::vector<std::string>& extras) {
    const std::string& first = extras.front();
    const std::string help = " (" + command + " --help lists the options)";
    return (first.rfind("-", 0) == 0 ? "unknown option '" : "unexpected argument '") + first + "'" + help;
}

// The whole command line: the commands, their options, and the options a parse filled in.
class CommandLine {
public:
    // Done and Refused end the program without starting anything; the other four name the command
    // to start.
    enum class Outcome { Run, Play, Types, Autoplay, Done, Refused };

    // The options are bound to this object's own members, by reference and through this, so it has
    // to stay where it was built; results are copied or moved out of it.
    CommandLine();

    // Parses the arguments after the program's name. Done: help or version was printed.
    // Refused: `refusal` names the command and says why.
    Outcome parse(std::vector<std::string> args, std::string& refusal);
    // Takes the run's options from the recording --replay names; false with the refusal.
    bool takeRecording(std::string& refusal);

    RunOptions run;
    WindowOptions window;
    AutoplayOptions autoplay;

private:
    CLI::App cli_{
        "Spellwalk: draw figures to cast spells on a wizard's walk through 20 levels.\n"
        "Without a command it opens the game window, as `spellwalk play` does.",
        "spellwalk"};
    // Owned by cli_, which hands them out when the subcommands are added.
    CLI::App* runCmd_ = nullptr;
    CLI::App* playCmd_ = nullptr;
    CLI::App* typesCmd_ = nullptr;
    CLI::App* autoplayCmd_ = nullptr;
    // Declared after cli_ and so destroyed before it, since they hold references to its
    // subcommands.
    std::unique_ptr<OptionSet> runOptions_, playOptions_, autoplayOptions_;
    ConsoleLevel autoplayConsole_ = ConsoleLevel::Error;
    // -1 stands for not given, here and for frames_; the options accept values from 0 up, so it
    // cannot be typed.
    double seconds_ = -1;
    int64_t frames_ = -1;
    bool noSummary_ = false;
    std::filesystem::path replayPath_;
};

CommandLine::CommandLine() {
    // No subcommand is allowed as well as one, because the bare program name opens the game.
    cli_.require_subcommand(0, 1);
    // Unknown words are collected instead of thrown, here and in the subcommands, so that parse()
    // can refuse them in its own words.
    cli_.allow_extras();
    cli_.set_version_flag("--version", std::string("spellwalk ") + SPELLWALK_VERSION);
    cli_.footer(examplesFooter(allExamples()));

    runCmd_ = cli_.add_subcommand("run", "Play a scene headless (no window) and print its trace: the test interface");
    runCmd_->allow_extras();
    runOptions_ = std::make_unique<OptionSet>(*runCmd_);
    OptionSet& r = *runOptions_;
    r.value("--scene", "NAME", "Scene to load", "a scene of the build list, or a scene file outside it",
            text(run.scene), "the first of the build list");
    r.value("--seconds", "SECONDS", "Unscaled seconds to run", "a number of seconds from 0 to 100000",
            decimal(seconds_, 0, kMaxRunSeconds), "10");
    // Bound to a holding member like --seconds, so that parse() can tell whether it was given
    // before it touches the run's options.
    r.value("--frames", "N", "Frames to run, instead of --seconds", "a whole number from 0 to 100000000",
            whole(frames_, 0, kMaxRunFrames));
    r.value("--dt", "SECONDS", "Frame time", "a number of seconds from 0.0001 to 1",
            decimal(run.dt, kMinFrameTime, kMaxFrameTime), "0.0166667");
    r.repeated("--pref", "KEY=VALUE", "Set a stored value before the scene loads",
               "KEY=VALUE, a UTF-8 key and a 32-bit integer", [this](const std::string& t) {
                   // The first '=' splits the text: "saveLeveL=3" gives the key saveLeveL and the
                   // value 3. A text without '=' or with nothing before it is refused, and "a=b=1"
                   // fails because "b=1" is no integer.
                   const size_t eq = t.find('=');
                   if (eq == std::string::npos || eq == 0 || !isUtf8(t.substr(0, eq))) return false;
                   const auto v = parseWholeNumber(std::string_view(t).substr(eq + 1), INT32_MIN, INT32_MAX);
                   // Appended in the order given, so a key given twice is in the list twice.
                   if (v) run.prefs.emplace_back(t.substr(0, eq), static_cast<int32_t>(*v));
                   return v.has_value();
               });
    r.value("--width", "PIXELS", "Screen width", "a whole number from 64 to 16384",
            whole(run.session.screenWidth, 64, 16384), "1280");
    r.value("--height", "PIXELS", "Screen height", "a whole number from 64 to 16384",
            whole(run.session.screenHeight, 64, 16384), "720");
    r.value("--script", "FILE", "Script of timed commands, '<seconds> <verb> <args>' lines (verbs below)",
            "a script file", text(run.scriptFile));
    // Only the path is noted here; the recording is opened by parse() after the other options have
    // been converted.
    r.value("--replay", "FILE",
            "Play a recording of spellwalk play --record again: its scene, seed, stored values and inputs; the "
            "trace goes to standard output unless --trace says otherwise",
            "a recording file", path(replayPath_));
    r.value("--trace", "FILE|-", "Write the trace, '<frame> <game time> I|E|R <text>' lines",
            "a file to write anew, or - for standard output", text(run.trace));
    r.flag("--dump-prefs", "Print the settings store at the end as KEY=VALUE lines", run.dumpPrefs);
    r.flag("--no-summary", "Do not print the summary at the end", noSummary_);
    addSessionOptions(r, run.session, run.console, "kept in memory for the run", "error");
    runCmd_->footer(
        "Exit code: 0 when the run went through, 1 when a script command could not be carried out, 2 when the run "
        "could not start (bad option, malformed script line, missing scene).\n\n"
        "Script verbs ('<seconds> <verb> <arguments>' per line, '#' starts a comment):\n" +
        verbHelp() +
        "\nTargets: /Object/Path, /Object/Path:active, /Object/Path:Type, /Object/Path:Type.field, Type, Type#k, "
        "Type.field, Type#k.field (the first or k-th component of that type in scene order, from 0), or an "
        "object's name.\n\n" +
        examplesFooter(kRunExamples));

    playCmd_ = cli_.add_subcommand("play", "Open the game window (the autoplay player where there is no display)");
    playCmd_->allow_extras();
    playOptions_ = std::make_unique<OptionSet>(*playCmd_);
    OptionSet& p = *playOptions_;
    p.value("--scene", "NAME", "Scene to start in", "a scene of the build list, or a scene file outside it",
            text(window.scene), "the first of the build list");
    p.value("--width", "PIXELS", "Window width", "a whole number from 64 to 16384", whole(window.width, 64, 16384),
            "1280");
    p.value("--height", "PIXELS", "Window height", "a whole number from 64 to 16384", whole(window.height, 64, 16384),
            "720");
    p.value("--script", "FILE", "Runner script carried out as the game plays (see run --help)", "a script file",
            text(window.scriptFile));
    p.value("--screenshot", "FILE", "Render to this picture after --at seconds and quit", "a file name ending in .png",
            [this](const std::string& t) {
                // More than four characters are required so that something stands before the
                // ending: "a.png" passes, ".png" does not. The comparison is case-sensitive, so
                // "a.PNG" is refused.
                window.screenshot = t;
                return t.size() > 4 && t.compare(t.size() - 4, 4, ".png") == 0;
            });
    p.value("--at", "SECONDS", "Seconds of play before the screenshot", "a number of seconds from 0 to 3600",
            decimal(window.screenshotAt, 0, 3600), "1");
    p.flag("--debug-overlay", "Start with the debug overlay shown (F3 shows and hides it)", window.debugOverlay);
    p.value("--record", "FILE",
            "Record the session: a runner script of every input with the scene, seed and stored values it started "
            "from (run --replay plays it), and the figures drawn as gesture logs in FILE.figures/",
            "a file to write anew", path(window.record));
    p.value("--trace", "FILE|-", "Write the trace, '<frame> <game time> I|E|R <text>' lines",
            "a file to write anew, or - for standard output", text(window.trace));
    addSessionOptions(p, window.session, window.console, "$XDG_DATA_HOME/spellwalk", "info");
    // The length of the demo is put in from kDemoSeconds, so the help follows the constant.
    playCmd_->footer(
        "F3 shows and hides the debug overlay: frame time, objects in the scene, the last figure recognised and its "
        "score.\n"
        "Without a display: the autoplay player plays every level headless from a fresh profile in memory "
        "(whatever --profile says) at the normal frame time, a line per level and a two-line summary, in a few "
        "seconds; exit 1 when a level is not finished.\n"
        "With --scene, --script, --record or --trace and no display, that runs headless for " +
        std::to_string(static_cast<int>(kDemoSeconds)) +
        " s instead (the Level 1 demo of assets/demo.script when neither a scene nor a script is named); with "
        "--screenshot the picture is rendered offscreen.\n\n" +
        examplesFooter(kPlayExamples));

    // Takes no options of its own and therefore has no OptionSet.
    typesCmd_ = cli_.add_subcommand("types",
                                    "List every component type scenes and scripts can name: its fields with their "
                                    "types and defaults, and its operations");
    typesCmd_->allow_extras();

    autoplayCmd_ = cli_.add_subcommand(
        "autoplay", "Play a fresh profile through every level headless, drawing the figures each platform asks for");
    autoplayCmd_->allow_extras();
    autoplayOptions_ = std::make_unique<OptionSet>(*autoplayCmd_);
    OptionSet& a = *autoplayOptions_;
    a.value("--dt", "SECONDS", "Frame time", "a number of seconds from 0.0001 to 1",
            decimal(autoplay.dt, kMinFrameTime, kMaxFrameTime), "0.0166667");
    a.value("--levels", "N", "Play Level 1 to Level N", "a whole number from 1 to 20", whole(autoplay.levels, 1, 20),
            "20");
    a.value("--samples", "DIR",
            "Draw the figures from human drawings: a folder of gesture logs named after their figure (Lighting01.xml, "
            "as play --record keeps them in FILE.figures/) or of the unistroke data set (circle01.xml draws Water); a "
            "figure without samples is drawn by the synthesiser",
            "a folder", path(autoplay.samples), "none: the synthesiser draws every figure");
    addSessionOptions(a, autoplay.session, autoplayConsole_, "kept in memory for the run", "error");
    autoplayCmd_->footer(
        "Exit code: 0 when every level was finished, 1 when one was not, 2 when it could not start (a bad option, a "
        "samples folder missing or without a readable log).\n\n" +
        examplesFooter(kAutoplayExamples));
}

CommandLine::Outcome CommandLine::parse(std::vector<std::string> args, std::string& refusal) {
    std::reverse(args.begin(), args.end());  // CLI11 reads a vector from its end
    try {
        // Help and version requests arrive as exceptions too, and their types derive from
        // ParseError, so their handlers must stand before the general one or they would be
        // reported as refusals.
        cli_.parse(args);
    } catch (const CLI::CallForHelp& e) {
        cli_.exit(e);
        return Outcome::Done;
    } catch (const CLI::CallForVersion& e) {
        cli_.exit(e);
        return Outcome::Done;
    } catch (const CLI::ParseError& e) {
        // The command that had been reached when the error came up decides the prefix and the set
        // in which the option is looked up. An error under types gets the plain "spellwalk: "
        // prefix.
        const bool inRun = runCmd_->parsed(), inPlay = playCmd_->parsed(), inAutoplay = autoplayCmd_->parsed();
        refusal = std::string(inRun        ? "spellwalk run: "
                              : inPlay     ? "spellwalk play: "
                              : inAutoplay ? "spellwalk autoplay: "
                                           : "spellwalk: ") +
                  parseRefusal(inRun        ? runOptions_.get()
                               : inPlay     ? playOptions_.get()
                               : inAutoplay ? autoplayOptions_.get()
                                            : nullptr,
                               e);
        return Outcome::Refused;
    }
    std::string error;
    if (runCmd_->parsed()) {
        // Leftovers are refused before any value is converted, so a mistyped option is reported
        // ahead of a bad value elsewhere on the line.
        if (!runCmd_->remaining().empty())
            return refusal = "spellwalk run: " + extrasRefusal("spellwalk run", runCmd_->remaining()), Outcome::Refused;
        if (!runOptions_->apply(error)) return refusal = "spellwalk run: " + error, Outcome::Refused;
        // Copied only when given, so the defaults in RunOptions stay in force otherwise; --frames
        // is treated alike.
        if (seconds_ >= 0) run.seconds = seconds_;
        if (frames_ >= 0) run.frames = frames_;
        run.summary = !noSummary_;
        // Comes last because it carries over output options from run, which have to be converted
        // and stored by then.
        if (!replayPath_.empty() && !takeRecording(refusal)) return Outcome::Refused;
        return Outcome::Run;
    }
    if (autoplayCmd_->parsed()) {
        if (!autoplayCmd_->remaining().empty())
            return refusal = "spellwalk autoplay: " + extrasRefusal("spellwalk autoplay", autoplayCmd_->remaining()),
                   Outcome::Refused;
        if (!autoplayOptions_->apply(error)) return refusal = "spellwalk autoplay: " + error, Outcome::Refused;
        return Outcome::Autoplay;
    }
    if (typesCmd_->parsed()) {
        if (!typesCmd_->remaining().empty())
            return refusal = "spellwalk types: " + extrasRefusal("spellwalk types", typesCmd_->remaining()),
                   Outcome::Refused;
        return Outcome::Types;
    }
    // A word that is no command ends up here. It has to be refused before the play branch, since
    // without this test "spellwalk foo" would fall through and open the game.
    if (!cli_.remaining().empty()) {
        const std::string first = cli_.remaining().front();
        if (first.rfind("-", 0) == 0)
            return refusal = "spellwalk: unknown option '" + first + "' (spellwalk --help lists the options)",
                   Outcome::Refused;
        // The filter that accepts everything makes CLI11 list all declared subcommands; without a
        // filter it would return the ones found on the line, which is none here.
        std::string commands;
        for (const auto* sub : cli_.get_subcommands([](CLI::App*) { return true; }))
            commands += (commands.empty() ? "" : ", ") + sub->get_name();
        return refusal = "spellwalk: unknown command '" + first + "' (the commands: " + commands + ")",
               Outcome::Refused;
    }
    if (playCmd_->parsed()) {
        if (!playCmd_->remaining().empty())
            return refusal = "spellwalk play: " + extrasRefusal("spellwalk play", playCmd_->remaining()),
                   Outcome::Refused;
        if (!playOptions_->apply(error)) return refusal = "spellwalk play: " + error, Outcome::Refused;
        // A time without a picture to take would have no effect, so it is refused; --screenshot
        // alone is fine and uses the default time.
        if (playCmd_->count("--at") && window.screenshot.empty())
            return refusal = "spellwalk play: --at needs --screenshot FILE", Outcome::Refused;
    }
    // `spellwalk` alone opens the game as `spellwalk play` does.
    return Outcome::Play;
}

// Builds a new set of run options from the recording and swaps it in for the typed ones. Options
// that shape the session are refused beside --replay, while those that only concern output are
// carried over.
bool CommandLine::takeRecording(std::string& refusal) {
    const std::string file = replayPath_.string();
    // A replay is the recorded session: what shaped it comes from the file alone.
    for (const char* name : {"--scene", "--seconds", "--frames", "--dt", "--seed", "--pref", "--script", "--profile",
                             "--offline", "--channel", "--platform", "--safe-area-top", "--width", "--height"})
        if (runCmd_->count(name))
            return refusal = std::string("spellwalk run: --replay takes ") + name + " from the recording", false;
    std::vector<std::string> args;
    std::string error;
    if (!readRecordedArguments(file, args, error)) return refusal = "spellwalk run: " + error, false;
    // Tests both spellings, "--script x" and "--script=x". A --replay inside a recording would
    // lead back into this function through parseRunArguments, and a --script would be overwritten
    // below.
    for (const std::string& a : args)
        for (const char* own : {"--replay", "--script"})
            if (a == own || a.rfind(std::string(own) + "=", 0) == 0)
                return refusal = "spellwalk run: " + file + ": the recorded arguments may not name " + own +
                                 " (a recording's commands are its own lines)",
                       false;
    RunOptions recorded;
    // Parsed by a command line of its own, so nothing typed for this run can slip into the
    // recorded options.
    if (!parseRunArguments(args, recorded, error)) {
        // The inner parse puts the same prefix in front of its refusal; it is cut off so that the
        // message has it once, followed by the file's name.
        const std::string prefix = "spellwalk run: ";
        if (error.rfind(prefix, 0) == 0) error.erase(0, prefix.size());
        return refusal = prefix + file + ": the recorded arguments: " + error, false;
    }
    // The recording doubles as the script: the lines that follow its arguments are the commands to
    // play.
    recorded.scriptFile = file;
    // A replay writes its trace to standard output unless --trace was typed; a trace named in the
    // recorded arguments is not used.
    recorded.trace = runCmd_->count("--trace") ? run.trace : "-";
    recorded.dumpPrefs = run.dumpPrefs;
    recorded.summary = run.summary;
    recorded.console = run.console;
    // The recorded folder stays unless another was typed, so a recording can be played where the
    // assets lie elsewhere.
    if (runCmd_->count("--assets")) recorded.session.assets = run.session.assets;
    // Replaces everything at once: a typed option that is not copied above is lost, so a new
    // output option has to be added to that list.
    run = std::move(recorded);
    return true;
}

}  // namespace

std::vector<std::string> helpExamples() { return allExamples(); }

// Parses as if the arguments followed "spellwalk run". The output is written on success alone, so
// a caller's options survive a refusal.
bool parseRunArguments(const std::vector<std::string>& args, RunOptions& out, std::string& error) {
    CommandLine line;
    std::vector<std::string> all{"run"};
    all.insert(all.end(), args.begin(), args.end());
    if (line.parse(all, error) != CommandLine::Outcome::Run) {
        // A help or version request among the arguments ends the parse without a refusal text, so
        // one is supplied here.
        if (error.empty()) error = "not a run";
        return false;
    }
    out = line.run;
    return true;
}

// The exit code tells the cases apart: 2 when something could not start, 1 when an autoplay level
// was not finished, 0 when all went well; run and the window supply their own.
int runCommandLine(int argc, char** argv) {
    CommandLine line;
    std::string refusal;
    // min(argc, 1) skips the program's name and also copes with argc 0, where skipping one would
    // start past the end.
    switch (line.parse(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), refusal)) {
        case CommandLine::Outcome::Done:
            return 0;
        case CommandLine::Outcome::Refused:
            std::cerr << refusal << '\n';
            return 2;
        case CommandLine::Outcome::Run:
            return app::run(line.run, std::cout, std::cerr).exitCode;
        case CommandLine::Outcome::Types:
            std::cout << engine::typeReference(*allTypes());
            return 0;
        case CommandLine::Outcome::Autoplay: {
            // Progress goes to standard output with the table, while the notes on samples go to
            // standard error, so the results can be redirected without them.
            const AutoplayResult result = autoplay(line.autoplay, std::cout, std::cerr);
            if (!result.error.empty()) {
                std::cerr << "spellwalk autoplay: " << result.error << '\n';
                return 2;
            }
            printAutoplaySummary(result, std::cout);
            return result.allFinished() ? 0 : 1;
        }
        case CommandLine::Outcome::Play:
            break;
    }
    // Reached by Play alone, since the other outcomes have returned above.
    return playWindow(line.window);
}

}  // namespace app
