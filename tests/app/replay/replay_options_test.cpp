// `spellwalk run --replay FILE`: the run's options come from the file's "#! args" line, the
// output options from the command line; whatever would change the session is refused.
#include <gtest/gtest.h>

#include "app/cli.h"
#include "app/runner/script.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

TEST(ReplayOptions, TheRecordingGivesTheSessionAndTheCommandLineTheOutput) {
    const test::TempDir dir{"spellwalk-replay"};
    // The args line comes second here, so it must be found behind a plain comment. The two
    // literals join into one text, which makes the option read --pref Coins=250, and the quotes
    // keep Level 1 together as one argument.
    dir.write("r.replay",
              "# a recording\n#! args --scene \"Level 1\" --seed 7 --frames 300 --width 800 --height 600 --pref "
              "Coins=250 --offline --channel storetest --platform android\n0.5 click GameManager.btn_tapToPlay\n");
    const std::string file = (dir / "r.replay").string();
    app::RunOptions o;
    std::string error;
    ASSERT_TRUE(app::parseRunArguments({"--replay", file}, o, error)) << error;
    EXPECT_EQ(o.scene, "Level 1");
    EXPECT_EQ(o.session.seed, 7u);
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.session.screenWidth, 800);
    EXPECT_EQ(o.session.screenHeight, 600);
    EXPECT_TRUE(o.session.offline);
    EXPECT_EQ(o.session.channel, "storetest");
    EXPECT_EQ(o.session.platform, "android");
    EXPECT_EQ(o.prefs, (std::vector<std::pair<std::string, int32_t>>{{"Coins", 250}}));
    // The recording doubles as the script: its options and its commands come from the same file,
    // which is why a recorded --script is refused in the next test.
    EXPECT_EQ(o.scriptFile, file);
    EXPECT_EQ(o.trace, "-");  // printed unless asked otherwise
    EXPECT_TRUE(o.summary);

    // These three only steer what is printed or written, so they may stand beside --replay; the
    // scene still comes from the file.
    ASSERT_TRUE(
        app::parseRunArguments({"--replay", file, "--trace", "t.trace", "--no-summary", "--dump-prefs"}, o, error))
        << error;
    EXPECT_EQ(o.trace, "t.trace");
    EXPECT_FALSE(o.summary);
    EXPECT_TRUE(o.dumpPrefs);
    EXPECT_EQ(o.scene, "Level 1");

    // A scenario is a recording too: its "#! args" lines, its commands.
    const std::string scenario = SPELLWALK_SOURCE_DIR "/tests/scenarios/draw_figures.scenario";
    // The values checked here are read from the scenario file itself, so a change to its scene or
    // its length has to be made here too.
    ASSERT_TRUE(app::parseRunArguments({"--replay", scenario}, o, error)) << error;
    EXPECT_EQ(o.scene, "Level 1");
    EXPECT_EQ(o.seconds, 5.0);
}

TEST(ReplayOptions, RefusalsNameTheFileOrTheOption) {
    const test::TempDir dir{"spellwalk-replay"};
    dir.write("plain.script", "0.5 click GameManager.btn_tapToPlay\n");
    dir.write("scripted.replay", "#! args --scene \"Level 1\" --script other.script\n");
    dir.write("bad.replay", "#! args --scene \"Level 1\" --seed many\n");
    // The quote opened before Level is still open at the end of the line, so the message carries
    // the line number 1 as well as the path.
    dir.write("quote.replay", "#! args --scene \"Level 1\n");
    // This recording parses by itself, so the cases that use it are refused for the option added
    // on the command line.
    dir.write("ok.replay", "#! args --scene \"Level 1\" --frames 10\n");
    const auto at = [&](const char* name) { return (dir / name).string(); };
    struct Case {
        std::vector<std::string> args;
        std::string refusal;
    };
    // The first two cases show that a folder is answered like a missing file. The next four fail
    // on the file's contents, and the last four on a session option given next to a good
    // recording: --seconds is refused although the file sets its length with --frames.
    const std::vector<Case> cases = {
        {{"--replay", at("missing.replay")}, "spellwalk run: " + at("missing.replay") + ": no such recording"},
        {{"--replay", dir.path().string()}, "spellwalk run: " + dir.path().string() + ": no such recording"},
        {{"--replay", at("plain.script")},
         "spellwalk run: " + at("plain.script") +
             ": no \"#! args\" line, so not a recording (spellwalk play --record makes them)"},
        {{"--replay", at("scripted.replay")},
         "spellwalk run: " + at("scripted.replay") +
             ": the recorded arguments may not name --script (a recording's commands are its own lines)"},
        {{"--replay", at("bad.replay")},
         "spellwalk run: " + at("bad.replay") +
             ": the recorded arguments: --seed accepts a whole number from 0 to 18446744073709551615, got 'many'"},
        {{"--replay", at("quote.replay")}, "spellwalk run: " + at("quote.replay") + ":1: unterminated quote"},
        {{"--replay", at("ok.replay"), "--scene", "Level 2"},
         "spellwalk run: --replay takes --scene from the recording"},
        {{"--replay", at("ok.replay"), "--pref", "Coins=1"}, "spellwalk run: --replay takes --pref from the recording"},
        {{"--replay", at("ok.replay"), "--seconds", "3"}, "spellwalk run: --replay takes --seconds from the recording"},
        {{"--replay", at("ok.replay"), "--profile", "p"}, "spellwalk run: --replay takes --profile from the recording"},
    };
    for (const auto& c : cases) {
        app::RunOptions o;
        std::string error;
        EXPECT_FALSE(app::parseRunArguments(c.args, o, error)) << c.args.back();
        EXPECT_EQ(error, c.refusal);
    }
}

// The lines a recording writes for a device's events read back; malformed ones are refused where
// the script is read.
TEST(ReplayOptions, DeviceInputLines) {
    const std::string kInputUsage =
        "usage: input pointer down|move|up X Y mouse|ID, input key space|escape|home, or input screen W H";
    struct Case {
        std::string line;
        std::string refusal;  // empty: accepted
    };
    // The plain pointer form may leave out the pointer, as the brackets in its usage show; the
    // input form may not, so down 1 2 alone is refused there. An unknown action such as press gets
    // the pointer's own usage, while an unknown kind of input such as jump gets the general one.
    // Touch ids run up to and including 1073741823, and 1e9 is refused as a coordinate for its
    // size, being above 100000.
    const std::vector<Case> cases = {
        {"0.5 input pointer down 640.25 360 mouse", ""},
        {"0.5 input pointer move 1 2 1073741823", ""},
        {"0.5 input key escape", ""},
        {"0.5 input screen 1024 640", ""},
        {"0.5 input screen 0 640", "a screen side is a whole number of pixels from 1 to 16384, got '0'"},
        {"0.5 input screen 800", kInputUsage},
        {"0.5 pointer down 1 2 mouse", ""},
        {"0.5 pointer up 1 2 5", ""},
        {"0.5 input pointer down 1 2", kInputUsage},
        {"0.5 input key f1", "unknown key 'f1' (space, escape or home)"},
        {"0.5 input jump 1", kInputUsage},
        {"0.5 input pointer press 1 2 mouse", "usage: pointer down|move|up X Y [mouse|ID]"},
        {"0.5 pointer down 1 2 finger", "the pointer is 'mouse' or a touch id from 0 to 1073741823, got 'finger'"},
        {"0.5 pointer down 1 2 -1", "the pointer is 'mouse' or a touch id from 0 to 1073741823, got '-1'"},
        {"0.5 input pointer down 1e9 2 mouse", "pointer coordinates must be numbers from -100000 to 100000, got '1e9'"},
    };
    for (const auto& c : cases) {
        app::Script script;
        std::string error;
        const bool ok = app::parseScript("s", c.line, script, error);
        // An empty refusal means the line must parse; the error text is compared only for refused
        // lines.
        EXPECT_EQ(ok, c.refusal.empty()) << c.line << ": " << error;
        if (!c.refusal.empty()) {
            EXPECT_EQ(error, "s:1: " + c.refusal) << c.line;
        }
    }
}
