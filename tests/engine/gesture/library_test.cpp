/*
 * Installs the gesture library in a real engine whose assets folder holds one good and one broken
 * figure, and checks that the good one loads, can be found and is recognised while the broken one
 * costs a single log message.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/gesture/gesture_library.h"
#include "tests/support/temp_dir.h"

namespace engine::gesture {
namespace {

TEST(GestureLibrary, ARefusedFigureFileCostsThatFigureOnly) {
    test::TempDir assets("spellwalk-library");
    assets.write("figures/Line.json", R"({"id": "Line", "templates": [{"strokes": [[[0,0],[9,0]]]}]})");
    // What an export once wrote for a log with a NaN point.
    assets.write("figures/Nan.json", R"({"id": "Nan", "templates": [{"strokes": [[[0,0],[null,1]]]}]})");
    EngineConfig config;
    config.assetsDir = assets.path();
    Engine engine(config);
    auto log = std::make_shared<CaptureSink>();
    // The sink has to be added before the install, which loads the figures and reports the refused
    // one.
    engine.log().addSink(log);
    GestureLibrary& library = GestureLibrary::install(engine);
    ASSERT_EQ(library.patterns().size(), 1u);
    EXPECT_NE(library.find("Line"), nullptr);
    const std::string file = (engine.assetPath("figures") / "Nan.json").string();
    // Compares the whole log, so a second message would fail the test too.
    EXPECT_EQ(log->texts(),
              (std::vector<std::string>{"Gesture: figure not loaded: figures: " + file +
                                        ": templates[0].strokes[0][1]: expected a point [x, y] of numbers"}));
    EXPECT_EQ(library.recognizer().Recognize({{{0, 0}, {50, 0}}}).id(), "Line");
}

}  // namespace
}  // namespace engine::gesture
