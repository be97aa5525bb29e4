// The window's debug overlay, read in a headless session of Level 1: it counts the scene's objects
// without its own, and shows the last figure the drawing surface recognised with its score.
#include "app/debug_overlay.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/runner/script_player.h"
#include "app/session.h"

TEST(DebugOverlay, ShowsFrameTimeObjectsAndTheLastFigure) {
    app::SessionOptions options;
    options.assets = std::filesystem::path(SPELLWALK_SOURCE_DIR) / "assets";
    std::string error;
    auto session = app::Session::start(options, {}, error);
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(session->loadScene("Level 1", error)) << error;
    engine::Engine& engine = session->engine();

    app::DebugOverlay overlay(engine);
    EXPECT_FALSE(overlay.visible());
    overlay.toggle();
    EXPECT_TRUE(overlay.visible());
    overlay.update(0.0125);
    EXPECT_EQ(overlay.text(),
              "frame 12.5 ms\nobjects " + std::to_string(engine.objectCount() - 2) + "\nfigure: none recognised yet");

    app::Script script;
    ASSERT_TRUE(app::parseScript("draw.script", "0 draw Water\n", script, error)) << error;
    std::ostringstream messages;
    app::ScriptPlayer player(std::move(script), messages);
    for (int frame = 0; frame < 120; ++frame) {
        player.runDue(engine, engine.time().unscaledTime);
        engine.step(1.0f / 60.0f);
    }
    EXPECT_EQ(messages.str(), "");
    overlay.update(0.0167);
    EXPECT_EQ(overlay.stats().figure, "Water");
    EXPECT_GT(overlay.stats().score, 0.5f);
    EXPECT_NE(overlay.text().find("figure: Water 0."), std::string::npos) << overlay.text();

    // Kept across scene loads, and hidden again by a second toggle.
    ASSERT_TRUE(session->loadScene("Level 2", error)) << error;
    EXPECT_TRUE(overlay.visible());
    overlay.toggle();
    EXPECT_FALSE(overlay.visible());
}
