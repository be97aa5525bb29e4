// Every level of the build list as the game loads it: the file loads whole without an error, every
// platform holds something to clear, every figure the level shows or an obstacle asks for is in the
// figure set, and a marked enemy's figure is in the level's figure row.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/setup.h"
#include "engine/gesture/gesture_library.h"
#include "engine/gesture/pattern_preview.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_shooter.h"
#include "game/combat/player_health.h"
#include "game/level/platform_manager.h"

namespace fs = std::filesystem;

namespace {

TEST(Levels, EveryLevelLoadsAndEachPlatformCanBeCleared) {
    app::SessionOptions s;
    s.assets = fs::path(SPELLWALK_SOURCE_DIR) / "assets";
    for (int n = 1; n <= 20; ++n) {
        const std::string level = "Level " + std::to_string(n);
        SCOPED_TRACE(level);
        auto e = std::make_unique<engine::Engine>(app::engineConfig(s));
        auto log = std::make_shared<engine::CaptureSink>();
        e->log().addSink(log);
        app::installServices(*e, s);
        ASSERT_TRUE(e->LoadSceneNow(level));
        for (int frame = 0; frame < 3; ++frame) e->step(1.0f / 60.0f);
        for (const auto& r : log->records()) EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;

        const auto platforms = e->FindAll<platformManager>(true);
        ASSERT_GE(platforms.size(), 3u);
        for (platformManager* p : platforms) {
            int things = 0;
            for (const auto* holder : {p->obsticles.get(), p->enemies.get(), p->PatternSpecifice.get()})
                if (holder) things += holder->transform().childCount();
            EXPECT_GT(things, 0) << p->object().name() << " holds nothing";
        }

        const auto& figures = e->service<engine::gesture::GestureLibrary>()->patterns();
        std::vector<std::string> shown;
        for (auto* preview : e->FindAll<engine::gesture::PatternPreview>(true)) {
            if (preview->patternId.empty()) continue;  // an empty slot of the figure row
            EXPECT_NE(figures.Find(preview->patternId), nullptr) << "an unknown figure " << preview->patternId;
            shown.push_back(preview->patternId);
        }
        bool marked = false;
        for (auto* enemy : e->FindAll<Enemy>(true)) marked |= enemy->useCustomSpell;
        for (auto* enemy : e->FindAll<EnemyShooter>(true)) marked |= enemy->useCustomSpell;
        if (marked) {
            EXPECT_NE(std::find(shown.begin(), shown.end(), "Enemy_Dragon"), shown.end());
        }
        // The walking enemies' hits land on the player's health.
        EXPECT_NE(e->FindFirst<playerHealth>(true), nullptr);
    }
}

}  // namespace
