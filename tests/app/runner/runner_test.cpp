#include "app/runner/runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/run_script.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Door : engine::Component {
    bool open = false;
    int knocks = 0;
    float width = 1.0f;
    engine::Ref<engine::SceneObject> key;
    std::string lastReport;
    void Knock() { ++knocks; }
    void Report(std::string text) {
        lastReport = text;
        LogInfo("report " + text);
    }
};

// A small project on disk: two doors and a key, so targets have something to name.
struct Project {
    test::TempDir temp{"spellwalk-runner"};
    const fs::path& dir = temp.path();
    Project() {
        temp.write("project.json", R"({"scenes": ["Hall"]})");
        temp.write("scenes/Hall.json", R"({"objects": [
            {"name": "Front", "components": [{"type": "TestDoor", "key": "/Key"}]},
            {"name": "Back", "components": [{"type": "TestDoor", "width": 2.5}]},
            {"name": "Key"}, {"name": "OSEvent", "components": [{"type": "TestDoor"}]}]})");
        engine::TypeRegistry::global()
            .add<Door>("TestDoor")
            .field("open", &Door::open)
            .field("knocks", &Door::knocks)
            .field("width", &Door::width)
            .field("key", &Door::key)
            .op("Knock", &Door::Knock)
            .op("Report", &Door::Report);
    }

    app::RunResult run(const std::string& scriptText, std::string& trace, std::string& messages,
                       std::vector<std::pair<std::string, int32_t>> prefs = {}) {
        app::RunOptions o;
        o.session.assets = dir;
        o.seconds = 2.0;
        o.dumpPrefs = true;
        o.prefs = std::move(prefs);
        return test::runScript(o, dir / "test.script", scriptText, trace, messages);
    }
};

bool hasLine(const std::string& trace, const std::string& suffix) {
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line))
        if (line.size() >= suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            return true;
    return false;
}

}  // namespace

TEST(Runner, SetPrintPrefCallAndQuit) {
    Project p;
    std::string trace, messages;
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
    for (const char* line : {"R TestDoor.open = false", "R TestDoor#0.open = true", "R /Back:TestDoor.width = 4.0",
                             "R TestDoor.key = \"/Key\"", "R TestDoor#1.key = \"/Front\"", "R /Key:active = false",
                             "I report {\"code\": 1}", "Coins=12", "saveLeveL=3"})
        EXPECT_TRUE(hasLine(trace, line)) << line << "\n" << trace;
    EXPECT_FALSE(hasLine(trace, "R script 1.5 print TestDoor.open"));  // after quit
    EXPECT_LT(r.frames, 60);
}

TEST(Runner, MalformedLinesStopTheRunBeforeItStarts) {
    Project p;
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"0 bogus\n", ":1: unknown verb 'bogus'"},
        {"# fine\n\nsoon quit\n", ":3: 'soon' is not a time in seconds"},
        {"-1 quit\n", ":1: '-1' is not a time in seconds"},
        {"0 pointer down 1\n", ":1: usage: pointer down|move|up X Y"},
        {"0 pointer press 1 2\n", ":1: usage: pointer down|move|up X Y"},
        {"0 pointer down x 2\n", ":1: pointer coordinates must be numbers"},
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
        EXPECT_EQ(r.frames, 0);
        EXPECT_NE(messages.find(std::string("test.script") + c.message), std::string::npos) << messages;
    }
}

TEST(Runner, CommandsThatCannotBeCarriedOutFailTheRunButNotTheFrames) {
    Project p;
    struct Case {
        const char* line;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"0 print Nobody.field", "unknown component type 'Nobody'"},
        {"0 print TestDoor#9.open", "no TestDoor #9 in the scene (3 found)"},
        {"0 print TestDoor.closed", "TestDoor has no field 'closed'"},
        {"0 set TestDoor.width wide", "TestDoor.width: expected a number"},
        {"0 set TestDoor.key /Nowhere", "TestDoor.key: no object '/Nowhere'"},
        {"0 print /Nowhere:active", "no object '/Nowhere'"},
        {"0 call Key Knock", "no component of 'Key' has an operation 'Knock'"},
        {"0 call Ghost Knock", "no object 'Ghost'"},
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

TEST(Runner, SameInputsGiveTheSameTrace) {
    Project p;
    std::string a, b, m;
    p.run("0.2 call Front Knock\n0.5 print TestDoor.knocks\n", a, m);
    p.run("0.2 call Front Knock\n0.5 print TestDoor.knocks\n", b, m);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(hasLine(a, "R TestDoor.knocks = 1"));
}

TEST(Runner, MissingSceneCannotStart) {
    Project p;
    app::RunOptions o;
    o.session.assets = p.dir;
    o.scene = "Level 99";
    std::ostringstream t, m;
    EXPECT_EQ(app::run(o, t, m).exitCode, 2);
    EXPECT_NE(m.str().find("no scene \"Level 99\""), std::string::npos);
}
