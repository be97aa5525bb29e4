/*
 * These tests drive app::run end to end on a small throwaway project and judge it by its exit
 * code, frame count, trace and messages. Most go through Project::run, which hands a script to
 * test::runScript under a fixed two-second limit, while the later ones build RunOptions themselves
 * to reach settings that a script cannot. Three outcomes are told apart: exit code 0 for a run
 * that did its work, 1 when a command failed while frames went on, and 2 when the run was refused
 * before its first frame. The expected texts depend on the order and names of objects in the scene
 * that Project writes.
 */
#include "app/runner/runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/setup.h"
#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "tests/support/run_script.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The scene places three of these, numbered in file order: #0 on Front, #1 on Back and #2 on
// OSEvent. A bare "TestDoor" in a script means #0, which is why the expected messages name
// '/Front'.
struct Door : engine::Component {
    bool open = false;
    int knocks = 0;
    float width = 1.0f;
    engine::Ref<engine::SceneObject> key;
    engine::Ref<Door> partner;
    engine::Ref<engine::ui::Button> bell;
    std::string lastReport;
    // A counter rather than a flag, so a knock delivered twice shows as 2 and fails the tests that
    // expect 1.
    void Knock() { ++knocks; }
    void Report(std::string text) {
        lastReport = text;
        LogInfo("report " + text);
    }
};

// A small project on disk: two doors, a key and a bell that knocks on the front door, so targets
// have something to name.
struct Project {
    test::TempDir temp{"spellwalk-runner"};
    // Bound to what temp.path() returns. Members are initialised in the order they are declared,
    // so temp must stay above this line.
    const fs::path& dir = temp.path();
    std::shared_ptr<engine::TypeRegistry> types = app::allTypes();
    Project() {
        temp.write("project.json", R"({"scenes": ["Hall"]})");
        // Order matters here: moving an object that has a TestDoor changes which door #0, #1 and
        // #2 name. Key has no components and the OSEvent door has no key; the failure cases need
        // both.
        temp.write("scenes/Hall.json", R"({"objects": [
            {"name": "Front", "components": [{"type": "TestDoor", "key": "/Key", "bell": "/Bell"}]},
            {"name": "Back", "components": [{"type": "TestDoor", "width": 2.5, "partner": "/Front"}]},
            {"name": "Key"}, {"name": "OSEvent", "components": [{"type": "TestDoor"}]},
            {"name": "Bell", "components": [{"type": "Button",
              "onClick": [{"target": "/Front", "operation": "Knock"}]}]}]})");
        // Scene files and scripts reach a door through the names registered here. lastReport is
        // not registered, so no script can print it.
        types->add<Door>("TestDoor")
            .field("open", &Door::open)
            .field("knocks", &Door::knocks)
            .field("width", &Door::width)
            .field("key", &Door::key)
            .field("partner", &Door::partner)
            .field("bell", &Door::bell)
            .op("Knock", &Door::Knock)
            .op("Report", &Door::Report);
    }

    // Runs one script against the project. The path dir/test.script matters to callers, because
    // error messages start with it and tests search for "test.script:1: ...".
    app::RunResult run(const std::string& scriptText, std::string& trace, std::string& messages,
                       std::vector<std::pair<std::string, int32_t>> prefs = {}) {
        app::RunOptions o;
        o.session.assets = dir;
        o.session.types = types;
        // Without a quit this gives the 120 frames that several tests expect, so the default step
        // is 1/60 s. Changing it breaks those counts and the test of commands due at the end.
        o.seconds = 2.0;
        // Adds the settings to the trace as key=value lines, such as "Coins=12".
        o.dumpPrefs = true;
        o.prefs = std::move(prefs);
        return test::runScript(o, dir / "test.script", scriptText, trace, messages);
    }
};

bool hasLine(const std::string& trace, const std::string& suffix) {
    std::istringstream in(trace);
    std::string line;
    // The length test comes first because the sizes are unsigned: for a line shorter than the
    // suffix the subtraction would wrap to a huge position and compare would throw.
    while (std::getline(in, line))
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    return false;
}

}  // namespace

TEST(Runner, SetPrintPrefCallAndQuit) {
    Project p;
    std::string trace, messages;
    // Commands that share a time run in file order, so the print at 0.1 already sees the value set
    // at 0.1.
    auto r = p.run(R"(# doors
0   print TestDoor.open
0.1 set TestDoor.open true
0.1 print TestDoor#0.open
0.2 set TestDoor#1.width 4
0.2 print /Back:TestDoor.width
0.3 print TestDoor.key
0.3 set TestDoor#1.key "/Front"
0.3 print TestDoor#1.key
0.4 set /Key:active false
0.4 print /Key:active
0.5 pref Coins 12
0.6 call OSEvent Report "{\"code\": 1}"
0.7 quit
1.5 print TestDoor.open
)",
                   trace, messages, {{"saveLeveL", 3}});
    EXPECT_EQ(r.exitCode, 0) << messages;
    // Coins is set by the script and saveLeveL by the prefs argument; both must be in the final
    // settings. The script's 4 comes back as 4.0 because width is a float.
    for (const char* line : {"R TestDoor.open = false", "R TestDoor#0.open = true", "R /Back:TestDoor.width = 4.0",
                             "R TestDoor.key = \"/Key\"", "R TestDoor#1.key = \"/Front\"", "R /Key:active = false",
                             "I report {\"code\": 1}", "Coins=12", "saveLeveL=3"})
        EXPECT_TRUE(hasLine(trace, line)) << line << "\n" << trace;
    EXPECT_FALSE(hasLine(trace, "R script 1.5 print TestDoor.open"));  // after quit
    // Quit at 0.7 s falls near frame 42 at 60 frames a second, well short of the 120 of a full
    // run.
    EXPECT_LT(r.frames, 60);
}

TEST(Runner, MalformedLinesStopTheRunBeforeItStarts) {
    Project p;
    // The message starts right after the script's file name, so it includes the line number.
    struct Case {
        const char* text;
        const char* message;
    };
    // Line numbers count comments and blank lines, hence :3: for the second case. 4294967296 is
    // 2^32, too large for 32 bits. In "\xff 1" the space ends the hex escape; a hex digit straight
    // after it would be read as part of the escape.
    const std::vector<Case> cases = {
        {"0 bogus\n", ":1: unknown verb 'bogus'"},
        {"# fine\n\nsoon quit\n", ":3: 'soon' is not a time in seconds"},
        {"-1 quit\n", ":1: '-1' is not a time in seconds"},
        {"0 pointer down 1\n", ":1: usage: pointer down|move|up X Y"},
        {"0 pointer press 1 2\n", ":1: usage: pointer down|move|up X Y"},
        {"0 pointer down x 2\n", ":1: pointer coordinates must be numbers from -100000 to 100000, got 'x'"},
        // Beyond what a float holds: refused here rather than failing a conversion mid-run.
        {"0 pointer down 1e300 5\n", ":1: pointer coordinates must be numbers from -100000 to 100000, got '1e300'"},
        {"0 pointer move 4 3.5e38\n", ":1: pointer coordinates must be numbers from -100000 to 100000, got '3.5e38'"},
        {"0 pointer up nan 5\n", ":1: pointer coordinates must be numbers from -100000 to 100000, got 'nan'"},
        // The trace and the settings store are JSON, which holds UTF-8 only.
        {"0 pref \xff 1\n", ":1: the line is not UTF-8 text"},
        {"0 set /Key:name \"\xc3\"\n", ":1: the line is not UTF-8 text"},
        {"0 call Front \"\"\n", ":1: empty operation name"},
        {"0 key enter\n", ":1: unknown key 'enter'"},
        {"0 pref Coins lots\n", ":1: 'lots' is not a 32-bit integer"},
        {"0 pref Coins 4294967296\n", ":1: '4294967296' is not a 32-bit integer"},
        {"0 set TestDoor.open\n", ":1: usage: set TARGET VALUE"},
        {"0 print \"unclosed\n", ":1: unterminated quote"},
        {"0 quit now\n", ":1: usage: quit"},
        {"0\n", ":1: expected \"<seconds> <verb> <arguments>\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string trace, messages;
        auto r = p.run(c.text, trace, messages);
        EXPECT_EQ(r.exitCode, 2);
        // No frames at all shows that the whole script is parsed before the engine steps, so a bad
        // line cannot leave a run half done.
        EXPECT_EQ(r.frames, 0);
        EXPECT_NE(messages.find(std::string("test.script") + c.message), std::string::npos) << messages;
    }
}

// These lines parse well and fail only when their target or value is looked up in the live scene.
// That is why the exit code is 1 here and not 2.
TEST(Runner, CommandsThatCannotBeCarriedOutFailTheRunButNotTheFrames) {
    Project p;
    struct Case {
        const char* line;
        const char* reason;
    };
    // 4294967304 is 2^32 + 8: cut down to 32 bits it would quietly become 8, so the range check
    // has to come before the conversion. TestDoor#2 is the OSEvent door, whose key was never set.
    const std::vector<Case> cases = {
        {"0 print Nobody.field", "unknown component type 'Nobody'"},
        {"0 print TestDoor#9.open", "no TestDoor #9 in the scene (3 found)"},
        {"0 print TestDoor.closed", "TestDoor has no field 'closed'"},
        {"0 set TestDoor.width wide", "TestDoor.width: expected a number"},
        {"0 set TestDoor.knocks 4294967304", "TestDoor.knocks: 4294967304 is out of range for int"},
        {"0 set TestDoor.key /Nowhere", "TestDoor.key: no object '/Nowhere'"},
        {"0 print /Nowhere:active", "no object '/Nowhere'"},
        {"0 call Key Knock", "no component of 'Key' has an operation 'Knock'"},
        {"0 call Ghost Knock", "no object 'Ghost'"},
        {"0 call TestDoor Ring", "TestDoor on '/Front' has no operation 'Ring'"},
        {"0 set TestDoor true", "a component alone cannot be set; name one of its fields (Type.field)"},
        {"0 click Key", "'/Key' has no button"},
        {"0 click TestDoor#2.key", "TestDoor#2.key holds no object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string trace, messages;
        auto r = p.run(std::string(c.line) + "\n", trace, messages);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.commandsFailed, 1);
        EXPECT_EQ(r.frames, 120);  // the run goes on to its end
        EXPECT_NE(messages.find(std::string("test.script:1: ") + c.reason), std::string::npos) << messages;
    }
}

// Whole traces are compared, so anything that varies between runs, such as a wall-clock time,
// would break this if it entered the trace.
TEST(Runner, SameInputsGiveTheSameTrace) {
    Project p;
    std::string a, b, m;
    p.run("0.2 call Front Knock\n0.5 print TestDoor.knocks\n", a, m);
    // Each run must load the scene afresh. Were the first run's knock kept, this one would print 2
    // and the traces would differ.
    p.run("0.2 call Front Knock\n0.5 print TestDoor.knocks\n", b, m);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(hasLine(a, "R TestDoor.knocks = 1"));
}

TEST(Runner, EveryVerbTakesEveryTargetForm) {
    Project p;
    struct Case {
        const char* line;
        const char* knocked;  // the door that must have been knocked once
    };
    // The forms are an object name, a path, a type, a numbered type, a path with a type, and a
    // reference field that is followed to what it holds. TestDoor#1.partner starts at Back and so
    // knocks on Front; the clicks reach Front through the bell's onClick.
    const std::vector<Case> cases = {
        {"call Front Knock", "/Front"},
        {"call /Back Knock", "/Back"},
        {"call TestDoor Knock", "/Front"},
        {"call TestDoor#1 Knock", "/Back"},
        {"call /Back:TestDoor Knock", "/Back"},
        {"call TestDoor#1.partner Knock", "/Front"},
        {"click /Bell", "/Front"},
        {"click Bell", "/Front"},
        {"click Button", "/Front"},
        {"click /Bell:Button", "/Front"},
        {"click TestDoor.bell", "/Front"},
        {"click TestDoor#0.bell", "/Front"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string trace, messages;
        // The print comes 0.1 s after the action and names the door by its full path, so it does
        // not rely on the target form under test.
        auto r = p.run("0 " + std::string(c.line) + "\n0.1 print " + c.knocked + ":TestDoor.knocks\n", trace, messages);
        EXPECT_EQ(r.exitCode, 0) << messages;
        EXPECT_TRUE(hasLine(trace, std::string("R ") + c.knocked + ":TestDoor.knocks = 1")) << trace;
    }
    std::string trace, messages;
    // A target without a field prints where it was found: a component as path and type, an object
    // as its path alone.
    p.run("0 print TestDoor#1\n0 print Bell\n", trace, messages);
    EXPECT_TRUE(hasLine(trace, "R TestDoor#1 = \"/Back:TestDoor\"")) << trace;
    EXPECT_TRUE(hasLine(trace, "R Bell = \"/Bell\"")) << trace;
}

// 1e-50 is inside the allowed range but smaller than the smallest positive float, so it can only
// become zero as a float. It must be accepted, unlike 1e300, which a float cannot hold.
TEST(Runner, TinyPointerCoordinatesAreCarriedOut) {
    Project p;
    std::string trace, messages;
    EXPECT_EQ(p.run("0 pointer down 1e-50 5\n0.1 pointer up 1e-50 5\n", trace, messages).exitCode, 0) << messages;
}

TEST(Runner, CommandsDueAtTheEndRunAndLaterOnesAreReported) {
    Project p;
    std::string trace, messages;
    // The run lasts 2 s: the command at 2 s runs after the last frame; those after it are named.
    auto r = p.run("1 print TestDoor.open\n2 print TestDoor.width\n3 print TestDoor.knocks\n4 quit\n", trace, messages);
    // Commands left over at the end are reported but do not count as failures.
    EXPECT_EQ(r.exitCode, 0) << messages;
    EXPECT_EQ(r.frames, 120);
    EXPECT_TRUE(hasLine(trace, "R TestDoor.width = 1.0")) << trace;
    EXPECT_FALSE(hasLine(trace, "R TestDoor.knocks = 0")) << trace;
    EXPECT_EQ(r.commandsUnreached, 2);
    EXPECT_NE(messages.find("2 script command(s) due after the end of the run at 2.00 s were not carried out, the "
                            "first " +
                            (p.dir / "test.script").string() + ":3 at 3.00 s"),
              std::string::npos)
        << messages;
}

TEST(Runner, RunsThatCouldNeverEndOrCarryNothingCannotStart) {
    Project p;
    fs::create_directories(p.dir / "scripts.d");
    struct Case {
        const char* what;
        // Applied after the usual assets and types are set, so a case can replace those too. Some
        // of these lambdas hold p by reference and must not outlive it.
        std::function<void(app::RunOptions&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"tiny frame time", [](app::RunOptions& o) { o.dt = 1e-300; }, "--dt must be from 0.0001 to 1 seconds"},
        {"no frame time", [](app::RunOptions& o) { o.dt = 0; }, "--dt must be from 0.0001 to 1 seconds"},
        {"endless seconds", [](app::RunOptions& o) { o.seconds = 1e300; }, "--seconds must be from 0 to 100000"},
        {"too many frames", [](app::RunOptions& o) { o.frames = INT64_MAX; }, "--frames must be from 0 to 100000000"},
        {"too many frames in all",
         [](app::RunOptions& o) {
             // Each value is within its own limit, but together they ask for 100000 / 0.0001 =
             // 1000000000 frames, ten times the most allowed. Only a check on the product catches
             // this.
             o.seconds = 100000;
             o.dt = 0.0001;
         },
         "the run would take more than 100000000 frames; raise --dt or lower --seconds"},
        {"a directory as script", [&](app::RunOptions& o) { o.scriptFile = (p.dir / "scripts.d").string(); },
         (p.dir / "scripts.d").string() + ": the script is not a regular file"},
        {"a missing script", [&](app::RunOptions& o) { o.scriptFile = (p.dir / "none.script").string(); },
         (p.dir / "none.script").string() + ": no such script file"},
        {"a key that is not UTF-8",
         [](app::RunOptions& o) {
             o.prefs = {{"\xff", 1}};
         },
         "--pref: a settings key must be non-empty UTF-8 text"},
        {"a missing scene", [](app::RunOptions& o) { o.scene = "Level 99"; },
         "no scene \"Level 99\" in the build list of " + p.dir.string() + " (it has Hall)"},
        {"assets without a project", [](app::RunOptions& o) { o.session.assets = "/"; }, "no project.json in /"},
        {"a scene file out of scenes/", [](app::RunOptions& o) { o.scene = "../scenes/Hall"; },
         "no scene \"../scenes/Hall\" in the build list of " + p.dir.string() + " (it has Hall)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::RunOptions o;
        o.session.assets = p.dir;
        o.session.types = p.types;
        c.change(o);
        std::ostringstream t, m;
        const auto r = app::run(o, t, m);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.frames, 0);
        // Compares the whole output, so a second message or a stray log line also fails the case.
        EXPECT_EQ(m.str(), "spellwalk run: " + c.message + "\n");
    }
}

TEST(Runner, ScratchSceneFileJoinsTheEndOfTheBuildList) {
    Project p;
    // project.json lists only Hall, at index 0. A file directly in scenes/ can still be run by its
    // name and gets the next index, 1.
    p.temp.write("scenes/Scratch.json", R"({"objects": [{"name": "Front", "components": [{"type": "TestDoor"}]}]})");
    app::RunOptions o;
    o.session.assets = p.dir;
    o.session.types = p.types;
    o.scene = "Scratch";
    o.frames = 2;
    // A dash sends the trace to the first stream passed to app::run instead of a file.
    o.trace = "-";
    o.summary = false;
    std::ostringstream t, m;
    ASSERT_EQ(app::run(o, t, m).exitCode, 0) << m.str();
    EXPECT_TRUE(hasLine(t.str(), "R scene loaded \"Scratch\" (index 1)")) << t.str();
}

TEST(Runner, TraceFileHoldsOneRunOnly) {
    Project p;
    const fs::path traceFile = p.dir / "run.trace";
    // The temporary stream closes at the end of this statement, so the old line is on disk before
    // the first run opens the file.
    std::ofstream(traceFile) << "an earlier run's line\n";
    // Two runs into one file: the final text must hold neither the line written above nor the
    // first run's line.
    for (int run = 0; run < 2; ++run) {
        app::RunOptions o;
        o.session.assets = p.dir;
        o.session.types = p.types;
        o.frames = 3;
        o.trace = traceFile.string();
        o.summary = false;
        std::ostringstream t, m;
        ASSERT_EQ(app::run(o, t, m).exitCode, 0) << m.str();
    }
    std::ifstream in(traceFile);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "0 0.000 R scene loaded \"Hall\" (index 0)\n");
}

TEST(Runner, ACorruptStoreIsInTheTraceAndCountedAsAnError) {
    Project p;
    test::TempDir profile{"spellwalk-runner-profile"};
    // Starts like an object but is not valid JSON, so the store exists and cannot be parsed.
    profile.write("prefs.json", "{not json");
    app::RunOptions o;
    o.session.assets = p.dir;
    o.session.profile = profile.path();
    o.session.types = p.types;
    o.seconds = 0.1;
    o.trace = "-";
    std::ostringstream t, m;
    const auto r = app::run(o, t, m);
    // The store is read before the first frame, hence "0 0.000 E" below; the error has to reach
    // the trace even that early, and be counted once.
    EXPECT_EQ(r.errorLines, 1);
    EXPECT_NE(t.str().find("0 0.000 E Settings: the store " + (profile.path() / "prefs.json").string() + " is corrupt"),
              std::string::npos)
        << t.str();
    EXPECT_NE(m.str().find("1 errors"), std::string::npos) << m.str();
}
