// The worked examples of docs/scenes.md, copied out of the page into a copy of assets/ and loaded
// or played, so the page cannot drift from what the loader and the game do.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/setup.h"
#include "engine/path/path_follower.h"
#include "engine/path/spline_path.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/run_script.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Fenced blocks whose opening line is "```json PATH" or "```script PATH", by PATH.
std::map<std::string, std::string> examplesOf(const fs::path& page) {
    // Keyed by the path on the opening fence; if two blocks name the same path, the later one
    // wins.
    std::map<std::string, std::string> out;
    std::ifstream in(page);
    std::string line, path, text;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && (line.rfind("```json ", 0) == 0 || line.rfind("```script ", 0) == 0)) {
            // Takes everything after the first space, so a path that itself has spaces, such as
            // "templates/Lamp Post.json", stays whole.
            path = line.substr(line.find(' ') + 1);
            text.clear();
            inside = true;
        } else if (inside && line == "```") {
            // A block is stored only when its closing fence is met, so one left open at the end of
            // the page is dropped.
            out[path] = text;
            inside = false;
        } else if (inside) {
            text += line + "\n";
        }
    }
    return out;
}

// GoogleTest builds a new fixture for each test, so each has its own copy of the assets and may
// change it freely. Tests then either inspect a loaded engine through load or read the trace of a
// full run through play.
class SceneDocs : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy has to come before the examples are written: without an overwrite option,
        // fs::copy reports an error on a file that already exists.
        fs::copy(fs::path(SPELLWALK_SOURCE_DIR) / "assets", assets(), fs::copy_options::recursive);
        examples = examplesOf(fs::path(SPELLWALK_SOURCE_DIR) / "docs" / "scenes.md");
        // Only the JSON examples become assets. The scripts stay in the map, where play looks them
        // up.
        for (const auto& [path, text] : examples)
            if (path.ends_with(".json")) dir.write(fs::path("assets") / path, text);
    }
    [[nodiscard]] fs::path assets() const { return dir / "assets"; }
    // An engine on the copied assets with `scene` added to its scenes.
    std::unique_ptr<engine::Engine> load(const std::string& scene) {
        app::SessionOptions s;
        s.assets = assets();
        auto e = std::make_unique<engine::Engine>(app::engineConfig(s));
        // The sink is attached before the services are installed and the scene is loaded, so that
        // messages from both are captured.
        e->log().addSink(log);
        app::installServices(*e, s);
        e->addScene(scene, assets() / "scenes" / (scene + ".json"));
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros need a function that returns
        // void.
        EXPECT_TRUE(e->LoadSceneNow(scene)) << (log->records().empty() ? "" : log->records()[0].text);
        return e;
    }
    std::string play(const std::string& scene, double seconds, const std::string& script,
                     std::vector<std::pair<std::string, int32_t>> prefs = {}) {
        app::RunOptions o;
        o.session.assets = assets();
        o.session.profile = dir / "profile";
        o.scene = scene;
        o.seconds = seconds;
        o.prefs = std::move(prefs);
        std::string trace, messages;
        // at() throws if the page has no script of that name, which fails the test instead of
        // playing an empty script.
        const auto r = test::runScript(o, dir / "play.script", examples.at(script), trace, messages);
        EXPECT_EQ(r.exitCode, 0) << messages;
        return trace;
    }
    test::TempDir dir{"spellwalk-docs"};
    std::map<std::string, std::string> examples;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

// Resumes one character after each match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(SceneDocs, EveryExampleIsThere) {
    for (const char* path :
         {"scenes/Yard.json", "templates/Lamp Post.json", "templates/Cart.json", "scenes/Street.json",
          "scenes/Level 2.json", "level2.script", "figures/Custom_Infinity.json", "infinity.script"})
        EXPECT_TRUE(examples.contains(path)) << path;
}

TEST_F(SceneDocs, ASceneLoadsWithItsReferences) {
    auto e = load("Yard");
    auto* cart = e->Find("/Cart")->GetComponent<engine::PathFollower>();
    ASSERT_NE(cart, nullptr);
    // Compares pointers: the path in the JSON must have resolved to the very component on /Road.
    EXPECT_EQ(cart->path.get(), e->Find("/Road")->GetComponent<engine::SplinePath>());
    for (int i = 0; i < 60; ++i) e->step(1.0f / 60.0f);
    // Sixty steps of 1/60 s make one second, so the cart covers 2 units a second. One step is
    // about 0.033, so the tolerance allows for a single frame of difference.
    EXPECT_NEAR(cart->distance, 2.0f, 0.05f);
    EXPECT_TRUE(log->records().empty());
}

TEST_F(SceneDocs, TemplateInstancesTakeTheirOverridesPlacesAndSceneReferences) {
    auto e = load("Street");
    using engine::render::MeshRenderer;
    // The two posts have different lamp colours, which shows that one instance's override does not
    // leak into the other.
    EXPECT_EQ(e->Find("/Post 1/Lamp")->GetComponent<MeshRenderer>()->color, glm::vec4(1, 0.9f, 0.5f, 1));
    EXPECT_EQ(e->Find("/Post 2/Lamp")->GetComponent<MeshRenderer>()->color, glm::vec4(0.5f, 0.8f, 1, 1));
    EXPECT_NE(e->Find("/Post 2/Hook/Sign"), nullptr);
    auto* cart = e->Find("/Cart")->GetComponent<engine::PathFollower>();
    EXPECT_EQ(cart->path.get(), e->Find("/Road")->GetComponent<engine::SplinePath>());
    EXPECT_FLOAT_EQ(cart->speed, 4.0f);
}

TEST_F(SceneDocs, TheLevelPlaysThroughItsThreePlatforms) {
    const std::string trace = play("Level 2", 34, "level2.script");
    EXPECT_EQ(count(trace, "I Stop Moving Player"), 3u) << trace;
    EXPECT_NE(trace.find("R GameManager.LevelComplete = true"), std::string::npos) << trace;
    // The spaces match the level column of a trace line, as in "0 0.000 E Settings: ...", and not
    // a capital E inside a word.
    EXPECT_EQ(count(trace, " E "), 0u) << trace;  // the sign found its figure
}

TEST_F(SceneDocs, TheNewFigureIsRecognised) {
    // Custom_Infinity is known to this run only because SetUp wrote its figure file from the page
    // into the copied assets.
    const std::string trace = play("Level 1", 2, "infinity.script", {{"tapToPlay", 1}});
    EXPECT_NE(trace.find("I Gesture: recognised Custom_Infinity"), std::string::npos) << trace;
}

}  // namespace
