// The command line as a user meets it: the built `spellwalk` run in a fresh folder, without a
// display, its exit code and output read back.
#include "app/cli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/runner/verbs.h"
#include "tests/support/child_env.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = SPELLWALK_SOURCE_DIR;

// A file that cannot be opened reads as an empty string, so a test that looks for text in it fails
// in its own expectation. Binary mode keeps the bytes as written, which the PNG signature check
// relies on.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Wraps a string in single quotes so the shell takes it as one literal word. A quote inside cannot
// be escaped there, so it closes the quoting, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What one run left behind. An exit of -1 means the command did not end by a normal exit, such as
// by a signal.
struct Outcome {
    int exit = -1;
    std::string out, err;
};

// A folder to run in, as a user's: the source tree's assets beside it (the examples name
// assets/demo.script), a data folder of its own, and no display.
struct Shell {
    // Each Shell has its own folder, but runs of the same Shell share it: a later command can read
    // the files of an earlier one.
    test::TempDir dir{"spellwalk-cli"};
    Shell() { fs::create_directory_symlink(kSource / "assets", dir / "assets"); }

    // Runs a shell command line whose first word is `spellwalk`.
    Outcome run(const std::string& commandLine) const {
        // The first word is cut off below by its length and replaced by the path of the built
        // program, so a line starting with anything else would be garbled.
        EXPECT_EQ(commandLine.rfind("spellwalk", 0), 0u) << commandLine;
        const std::string bin = quoted((fs::path(SPELLWALK_BINARY_DIR) / "spellwalk").string());
        // The rest of the command line is appended unquoted on purpose: the shell then handles the
        // quotes and substitutions in it, as in --scene 'Level 1'. The display variables are
        // removed so that the program finds no display even on a desktop machine, and
        // XDG_DATA_HOME keeps saved data inside the test's folder. The redirections come last and
        // overwrite the output of the previous run.
        const std::string command =
            "cd " + quoted(dir.path().string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
            test::kChildEnvironment + " XDG_DATA_HOME=" + quoted((dir / "data").string()) + " " + bin +
            commandLine.substr(std::string("spellwalk").size()) + " >out.txt 2>err.txt";
        // std::system returns a wait status, not the exit code, so the macros below have to take
        // it apart.
        const int status = std::system(command.c_str());
        Outcome o;
        o.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = readFile(dir / "out.txt");
        o.err = readFile(dir / "err.txt");
        return o;
    }
};

// Offscreen rendering needs a working OpenGL driver; where there is none the picture cannot be made.
bool noOffscreenGl(const Outcome& o) { return o.exit != 0 && o.err.find("cannot open a window") != std::string::npos; }

// The README's fenced block of that kind ("```script-verbs"), line by line.
std::vector<std::string> readmeBlock(const std::string& kind) {
    // Reads the first block of the kind and stops at its closing fence. If the README has no such
    // block the result is empty, which callers have to check or compare against.
    std::istringstream in(readFile(kSource / "README.md"));
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            if (inside) return lines;
            // The whole line must match. The fences of another kind of block, opening and closing
            // alike, leave the flag false, so its lines are passed over.
            inside = line == "```" + kind;
            continue;
        }
        if (inside) lines.push_back(line);
    }
    return lines;
}

// Every `spellwalk ...` command the README shows, in code blocks or inline, synopses aside.
std::vector<std::string> readmeExamples() {
    // Collects the commands in README order, because a later example may depend on a file made by
    // an earlier one.
    std::vector<std::string> out;
    std::istringstream in(readFile(kSource / "README.md"));
    bool code = false;
    // The group captures the command without its backticks. The space after the name is required,
    // so a bare mention of the program is not taken for an example. The iterator below refers to
    // this regex, so it must be a named object that outlives the loop.
    const std::regex inlineCode("`(spellwalk [^`]*)`");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            // Every fence flips the state, whatever its kind: the opening one turns it on, the
            // closing one off.
            code = !code;
            continue;
        }
        if (code) {
            // Cuts off a trailing remark set apart by two spaces. Left in, its # would make the
            // shell ignore the redirections that Shell::run appends. Without a remark, find
            // returns npos and substr keeps the whole line.
            const std::string command = line.substr(0, line.find("  #"));
            // The command must start in the first column, and a '[' marks a synopsis with optional
            // parts, which cannot be run as it stands.
            if (command.rfind("spellwalk ", 0) == 0 && command.find('[') == std::string::npos) out.push_back(command);
            continue;
        }
        // One line of prose may hold several commands, so every match is visited; the
        // default-constructed iterator marks the end.
        for (std::sregex_iterator m(line.begin(), line.end(), inlineCode), end; m != end; ++m)
            if ((*m)[1].str().find('[') == std::string::npos) out.push_back((*m)[1].str());
    }
    return out;
}

}  // namespace

TEST(CommandLine, VersionAndHelp) {
    Shell sh;
    const auto version = sh.run("spellwalk --version");
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, "spellwalk 0.1.0\n");
    // Each verb with its usage line, as the script parser knows it.
    const auto help = sh.run("spellwalk run --help");
    // The verb list is looked for word for word inside the longer help text.
    EXPECT_EQ(help.exit, 0);
    EXPECT_NE(help.out.find(app::verbHelp()), std::string::npos) << help.out;
}

TEST(CommandLine, EveryRefusalIsOneLineNamingTheOptionWithExitTwo) {
    Shell sh;
    // Stands in the table below both as an assets folder without a project and as a samples folder
    // without logs.
    fs::create_directory(sh.dir / "empty");
    struct Case {
        std::string args;
        std::string line;
    };
    // The arguments are shell text, so the quotes and the printf substitution are resolved before
    // the program sees them; printf yields the single byte 0xff, which is not valid UTF-8 and is
    // expected back unchanged. The numbers probe the edges of the ranges: 1e-300 is positive but
    // below 0.0001, nan is in no range, and the long seed exceeds 64 bits. With both --width -5
    // and --height 0 wrong, the width alone is reported.
    const std::vector<Case> cases = {
        {"bogus", "spellwalk: unknown command 'bogus' (the commands: run, play, types, autoplay)"},
        {"--bogus", "spellwalk: unknown option '--bogus' (spellwalk --help lists the options)"},
        {"run --bogus", "spellwalk run: unknown option '--bogus' (spellwalk run --help lists the options)"},
        {"run stray", "spellwalk run: unexpected argument 'stray' (spellwalk run --help lists the options)"},
        {"run --seconds", "spellwalk run: --seconds needs a value: a number of seconds from 0 to 100000"},
        {"run --seconds -1", "spellwalk run: --seconds accepts a number of seconds from 0 to 100000, got '-1'"},
        {"run --dt 1e-300", "spellwalk run: --dt accepts a number of seconds from 0.0001 to 1, got '1e-300'"},
        {"run --dt nan", "spellwalk run: --dt accepts a number of seconds from 0.0001 to 1, got 'nan'"},
        {"run --seed 99999999999999999999999",
         "spellwalk run: --seed accepts a whole number from 0 to 18446744073709551615, got "
         "'99999999999999999999999'"},
        {"run --frames 99999999999999999999",
         "spellwalk run: --frames accepts a whole number from 0 to 100000000, got '99999999999999999999'"},
        {"run --pref Coins", "spellwalk run: --pref accepts KEY=VALUE, a UTF-8 key and a 32-bit integer, got 'Coins'"},
        {"run --pref \"$(printf '\\377')=1\"",
         "spellwalk run: --pref accepts KEY=VALUE, a UTF-8 key and a 32-bit integer, got '\xff=1'"},
        {"run --channel tv", "spellwalk run: --channel accepts noad, storetest or android, got 'tv'"},
        {"run --platform tv", "spellwalk run: --platform accepts desktop, android or ios, got 'tv'"},
        {"run --ad-sim 'skip sometimes'",
         "spellwalk run: --ad-sim accepts words of fail-load, fail-show, skip, no-fill, fail-login, fail-init, "
         "seconds=S, channel-value=N, blocked=WORD, got 'skip sometimes'"},
        {"run --log-level loud", "spellwalk run: --log-level accepts error, info or all, got 'loud'"},
        {"run --assets empty", "spellwalk run: no project.json in empty"},
        {"run --script assets", "spellwalk run: assets: the script is not a regular file"},
        {"run --scene 'Level 99'",
         "spellwalk run: no scene \"Level 99\" in the build list of " + (kSource / "assets").string() +
             " (it has Launcher, MainMenu, Level 1, Level 2, Level 3, Level 4, Level 5, Level 6, Level 7, Level 8, "
             "Level 9, Level 10, Level 11, Level 12, Level 13, Level 14, Level 15, Level 16, Level 17, Level 18, "
             "Level 19, Level 20)"},
        {"play --width 0", "spellwalk play: --width accepts a whole number from 64 to 16384, got '0'"},
        {"play --width -5 --height 0", "spellwalk play: --width accepts a whole number from 64 to 16384, got '-5'"},
        {"play --height 0", "spellwalk play: --height accepts a whole number from 64 to 16384, got '0'"},
        {"play --screenshot x.png --at -1",
         "spellwalk play: --at accepts a number of seconds from 0 to 3600, got '-1'"},
        {"play --screenshot x.png --at nan",
         "spellwalk play: --at accepts a number of seconds from 0 to 3600, got 'nan'"},
        {"play --at 2", "spellwalk play: --at needs --screenshot FILE"},
        {"play --screenshot x.jpg", "spellwalk play: --screenshot accepts a file name ending in .png, got 'x.jpg'"},
        {"autoplay --levels 21", "spellwalk autoplay: --levels accepts a whole number from 1 to 20, got '21'"},
        {"autoplay --dt 0", "spellwalk autoplay: --dt accepts a number of seconds from 0.0001 to 1, got '0'"},
        {"autoplay extra",
         "spellwalk autoplay: unexpected argument 'extra' (spellwalk autoplay --help lists the options)"},
        {"autoplay --samples missing", "spellwalk autoplay: --samples missing: no such folder"},
        {"autoplay --samples assets/project.json", "spellwalk autoplay: --samples assets/project.json: not a folder"},
        {"autoplay --samples empty",
         "spellwalk autoplay: --samples empty: no readable gesture log of a game figure (files such as "
         "Lighting01.xml, or the unistroke data set's circle01.xml)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto o = sh.run("spellwalk " + c.args);
        EXPECT_EQ(o.exit, 2);
        // Comparing all of stderr, not searching it, is what proves that the refusal is a single
        // line.
        EXPECT_EQ(o.err, c.line + "\n");
        EXPECT_EQ(o.out, "");
    }
    // The refused screenshot name must not have led to a file either.
    EXPECT_FALSE(fs::exists(sh.dir / "x.jpg"));
}

TEST(CommandLine, WithoutADisplayPlayRunsTheAutoplayPlayer) {
    Shell sh;
    // Without a command the program must behave as play does, so both lines go through the same
    // checks.
    for (const char* line : {"spellwalk", "spellwalk play"}) {
        SCOPED_TRACE(line);
        const auto o = sh.run(line);
        EXPECT_EQ(o.exit, 0) << o.err;
        EXPECT_EQ(o.err, "");
        // A find from the end limited to position 0 is a starts-with test: the notice and the
        // first level must open the output.
        EXPECT_EQ(o.out.rfind("No display found: the autoplay player plays the 20 levels headless (set DISPLAY to open "
                              "the window).\nLevel 1: finished in ",
                              0),
                  0u)
            << o.out;
        // The newline in front ties the match to the start of a line.
        EXPECT_NE(o.out.find("\nLevel 20: finished in "), std::string::npos) << o.out;
        // The summary: two lines at the end.
        EXPECT_TRUE(std::regex_search(o.out, std::regex("\nAll 20 levels finished in [0-9]+ min [0-9]+ s of play: "
                                                        "[0-9]+ casts, [0-9]+ figures? rejected, [0-9]+ hits? taken, "
                                                        "[0-9]+ deaths?, 200 coins\\.\nThat took [0-9.]+ s here, "
                                                        "[0-9]+x real time\\.\n$")))
            << o.out;
        // This path lies under the XDG_DATA_HOME that Shell::run sets, so the check never looks at
        // the real data folder of whoever runs the tests.
        EXPECT_FALSE(fs::exists(sh.dir / "data" / "spellwalk" / "prefs.json")) << "the player's progress is left alone";
    }
}

// A scene, a script, a recording or a trace asked for without a display runs headless as the demo.
TEST(CommandLine, WithoutADisplayWhatWasAskedForRunsHeadless) {
    Shell sh;
    struct Case {
        std::string args;
        std::string firstLine;
        // Left empty when the run writes no file; the trace is then expected on stdout.
        std::string file;  // written by the run, with this in it
        std::string inFile;
    };
    // The first two cases name no scene, so they get the demo's notice; the third names its own
    // scene and script and gets a notice with its length.
    const std::string demo = "No display found: running the headless demo of Level 1 (set DISPLAY to open the window).";
    const std::vector<Case> cases{
        {"--record demo.replay", demo, "demo.replay", "#! args "},
        {"--trace demo.trace", demo, "demo.trace", "R /Canvas/Win:active = true"},
        {"--scene 'Level 1' --script assets/demo.script",
         "No display found: running Level 1 headless for 40 s (set DISPLAY to open the window).", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto o = sh.run("spellwalk play " + c.args);
        EXPECT_EQ(o.exit, 0) << o.err;
        // The newline added here makes the notice the complete first line, not just its beginning.
        EXPECT_EQ(o.out.rfind(c.firstLine + "\n", 0), 0u) << o.out;
        // The runner's summary: on stdout when the trace goes to a file, else on stderr.
        EXPECT_NE((o.out + o.err).find("script:   10 commands, 0 failed"), std::string::npos) << o.out << o.err;
        if (c.file.empty())
            EXPECT_NE(o.out.find("R /Canvas/Win:active = true"), std::string::npos) << o.out;
        else
            EXPECT_NE(readFile(sh.dir / c.file).find(c.inFile), std::string::npos) << c.file;
    }
}

TEST(CommandLine, WithoutADisplayAScreenshotIsRenderedOffscreen) {
    Shell sh;
    const auto o = sh.run("spellwalk play --screenshot shot.png --at 0.5");
    // This has to come before the exit code is checked, or a machine without a driver would count
    // as a failure instead of a skip.
    if (noOffscreenGl(o)) GTEST_SKIP() << "no offscreen OpenGL on this machine: " << o.err;
    EXPECT_EQ(o.exit, 0) << o.err;
    // The eight bytes are the PNG signature. If no picture was written, readFile gives an empty
    // string and the comparison fails plainly.
    EXPECT_EQ(readFile(sh.dir / "shot.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Where there is no sound card, one line of ours says so and the sound library stays quiet.
    EXPECT_EQ(o.err.find("ALSA lib"), std::string::npos) << o.err;

    // A picture that cannot be written fails the run.
    const auto unwritable = sh.run("spellwalk play --screenshot missing/shot.png --at 0.1");
    // The options are valid here and the work itself fails, hence exit 1 and not the 2 of a
    // refused command line.
    EXPECT_EQ(unwritable.exit, 1);
    EXPECT_NE(unwritable.err.find("spellwalk play: missing/shot.png was not written"), std::string::npos)
        << unwritable.err;
}

// The help's examples in one folder and the README's in another, each in the order shown, as a
// user would type them: a later one may read what an earlier one wrote (a recording, replayed).
TEST(CommandLine, EveryExampleOfTheHelpAndTheReadmeRuns) {
    const auto readme = readmeExamples();
    // An empty list would let the loop below pass without running a single README example.
    ASSERT_FALSE(readme.empty());
    std::vector<std::string> skipped;
    for (const auto& examples : {app::helpExamples(), readme}) {
        // Made inside the outer loop, so each list starts in a fresh folder while the examples of
        // one list share theirs.
        Shell sh;
        for (const auto& e : examples) {
            SCOPED_TRACE(e);
            const auto o = sh.run(e);
            if (noOffscreenGl(o)) {
                // Only this example is given up; those after it still run.
                skipped.push_back(e);
                continue;
            }
            EXPECT_EQ(o.exit, 0) << o.err;
            // A run can exit with 0 and still have logged an error, so stderr is searched as well.
            EXPECT_EQ(o.err.find("error:"), std::string::npos) << o.err;
        }
    }
    // The skip waits until all the examples have run. An expectation that failed before it still
    // makes the test fail.
    if (!skipped.empty()) GTEST_SKIP() << "no offscreen OpenGL on this machine for " << skipped.size() << " examples";
}

TEST(CommandLine, TheReadmeListsTheVerbsAsTheRunnerKnowsThem) {
    std::string block;
    // readmeBlock drops the line ends, so each is put back to compare with the program's text
    // character by character. A README without the block gives an empty string, which does not
    // match the list.
    for (const auto& line : readmeBlock("script-verbs")) block += line + "\n";
    EXPECT_EQ(block, app::verbHelp());
}

TEST(CommandLine, EveryTargetTheReadmeShowsNamesSomethingInLevel1) {
    Shell sh;
    std::string script;
    const auto targets = readmeBlock("script-targets");
    ASSERT_FALSE(targets.empty());
    // Only the first word of a README line is the target; what follows the space explains it. A
    // line "/Canvas/Win the panel" becomes "0 print /Canvas/Win".
    for (const auto& line : targets) script += "0 print " + line.substr(0, line.find(' ')) + "\n";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(sh.dir / "targets.script") << script;
    const auto o = sh.run("spellwalk run --scene \"Level 1\" --frames 1 --script targets.script --no-summary");
    // The exit code alone decides; the script is printed with stderr so that a failure shows which
    // targets were asked for.
    EXPECT_EQ(o.exit, 0) << o.err << script;
}
