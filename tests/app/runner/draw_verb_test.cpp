// The runner's draw verbs: a synthesised figure or a recorded sample played into the scene's
// drawing surface, heard by a component bound to its recognition event in the scene file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "app/runner/runner.h"
#include "app/setup.h"
#include "engine/core/type_registry.h"
#include "engine/gesture/recognition_event.h"
#include "tests/support/run_script.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct DrawLogger final : engine::Component, engine::gesture::RecognitionReceiver {
    void OnRecognize(const engine::gesture::RecognitionResult& r) override {
        // An empty result is logged too, so a count of these lines includes failed recognitions.
        // The spelling with z keeps them apart from the engine's own "Gesture: recognised" lines.
        LogInfo("recognized " + (r.isEmpty() ? std::string("nothing") : r.id() + " " + std::to_string(r.score())));
    }
};

// A project with the game's figure set and two scenes: "Pad" has a full-screen drawing surface
// whose recognitions a DrawLogger logs; "Bare" has no surface.
struct Project {
    test::TempDir temp{"spellwalk-draw"};
    // Refers into temp, so temp has to be declared first: members are initialised in the order of
    // their declaration.
    const fs::path& dir = temp.path();
    std::shared_ptr<engine::TypeRegistry> types = app::allTypes();
    Project() {
        // The temporary folder is the session's whole assets root, so the figure set must be in it
        // for draw to find a name.
        fs::copy(fs::path(SPELLWALK_SOURCE_DIR) / "assets" / "figures", dir / "figures");
        temp.write("project.json", R"({"scenes": ["Pad", "Bare"], "layers": {"5": "UI"}})");
        // Anchors from 0 to 1 with a sizeDelta of 0 stretch the surface over the canvas. The
        // onRecognize entry finds the logger by the path /Canvas/Pad and the type name, so both
        // must match the object here and the name registered below.
        temp.write("scenes/Pad.json", R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize"}],
             "children": [
               {"name": "Pad", "layer": "UI", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "DrawingSurface", "pause": 0.3,
                  "onRecognize": [{"target": "/Canvas/Pad", "component": "TestDrawLogger"}]},
                 {"type": "TestDrawLogger"}]}]}]})");
        temp.write("scenes/Bare.json", R"({"objects": [{"name": "Nothing"}]})");
        // Has to happen before Pad is loaded, and run must hand this same registry to the session,
        // or the scene's TestDrawLogger would be an unknown type.
        types->add<DrawLogger>("TestDrawLogger");
    }

    // Each run starts from fresh options; the seed is 1 unless given, so two runs of one script
    // can be compared.
    app::RunResult run(const std::string& scene, const std::string& scriptText, std::string& trace,
                       std::string& messages, uint64_t seed = 1) {
        app::RunOptions o;
        o.session.assets = dir;
        o.session.types = types;
        o.session.seed = seed;
        o.scene = scene;
        o.seconds = 3.0;
        return test::runScript(o, dir / "test.script", scriptText, trace, messages);
    }

    // A recorded circle in the unistroke log format: 64 points over 0.8 s.
    fs::path circleLog() const {
        std::ofstream out(dir / "circle01.xml");
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<Gesture Name=\"circle01\" Subject=\"1\" Speed=\"medium\" Number=\"1\" NumPts=\"64\">\n";
        for (int i = 0; i < 64; ++i) {
            // Dividing by 63 and not 64 closes the circle: points 0 and 63 both fall on (280,
            // 200). The times go from 1000 to 1000 + 63 * 12 = 1756.
            const double a = 2 * std::numbers::pi * i / 63.0;
            out << "  <Point X=\"" << std::lround(200 + 80 * std::cos(a)) << "\" Y=\""
                << std::lround(200 + 80 * std::sin(a)) << "\" T=\"" << 1000 + i * 12 << "\" />\n";
        }
        out << "</Gesture>\n";
        // The stream is destroyed as the function returns, which flushes and closes the file
        // before the caller's script can read it.
        return dir / "circle01.xml";
    }
};

std::vector<std::string> linesWith(const std::string& trace, const std::string& part) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line))
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

}  // namespace

TEST(DrawVerb, DrawnFiguresAreRecognisedByTheScenesSurface) {
    Project p;
    std::string trace, messages;
    auto r = p.run("Pad", "0.2 draw Water\n1.2 draw Fire\n", trace, messages);
    EXPECT_EQ(r.exitCode, 0) << messages;
    const auto heard = linesWith(trace, "recognized ");
    ASSERT_EQ(heard.size(), 2u) << trace;
    EXPECT_NE(heard[0].find("I recognized Water "), std::string::npos) << heard[0];
    EXPECT_NE(heard[1].find("I recognized Fire "), std::string::npos) << heard[1];

    // The same seed draws the same figures; the frame and score are in each line.
    std::string again;
    p.run("Pad", "0.2 draw Water\n1.2 draw Fire\n", again, messages);
    // Whole lines are compared, so the scores must agree to the six decimals that to_string
    // writes.
    EXPECT_EQ(linesWith(again, "recognized "), heard);
}

TEST(DrawVerb, ARecordedSampleIsReplayedIntoTheSurface) {
    Project p;
    std::string trace, messages;
    auto r = p.run("Pad", "0.1 draw-file \"" + p.circleLog().string() + "\"\n", trace, messages);
    EXPECT_EQ(r.exitCode, 0) << messages;
    const auto heard = linesWith(trace, "recognized ");
    ASSERT_EQ(heard.size(), 1u) << trace;
    // The result names the pattern that matched, not the sample: the file calls its gesture
    // circle01.
    EXPECT_NE(heard[0].find("I recognized Water "), std::string::npos) << heard[0];
}

TEST(DrawVerb, CommandsThatCannotBeCarriedOutFailWithAReason) {
    Project p;
    struct Case {
        const char* scene;
        std::string script;
        const char* reason;
    };
    // Reasons are looked for as parts of the messages. The second case shows that figure names are
    // case-sensitive. The Bare cases name a known figure and a file just written, so it is the
    // lack of a surface that stops them.
    const Case cases[] = {
        {"Pad", "0 draw Nope\n", "no figure 'Nope' in the pattern set (Custom_Box, "},
        {"Pad", "0 draw water\n", "no figure 'water' in the pattern set"},
        {"Bare", "0 draw Water\n", "no active drawing surface in the scene"},
        {"Bare", "0 draw-file \"" + p.circleLog().string() + "\"\n", "no active drawing surface in the scene"},
        {"Pad", "0 draw-file \"" + (p.dir / "missing.xml").string() + "\"\n", "missing.xml"},
    };
    for (const auto& c : cases) {
        std::string trace, messages;
        auto r = p.run(c.scene, c.script, trace, messages);
        EXPECT_EQ(r.exitCode, 1) << c.script;
        EXPECT_EQ(r.commandsFailed, 1) << c.script;
        EXPECT_NE(messages.find(c.reason), std::string::npos) << c.script << messages;
        // A command that failed must not have drawn anything the logger could hear.
        EXPECT_TRUE(linesWith(trace, "recognized ").empty()) << c.script;
    }
}
