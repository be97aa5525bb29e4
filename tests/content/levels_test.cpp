// Every level of the build list as the game loads it: the file loads whole without an error, every
// platform holds something to clear, every figure the level shows or an obstacle asks for is in the
// figure set, and a marked enemy's figure is in the level's figure row. Played in order, each level
// shows the spells its predecessors' unlock bars opened, and asks for the move spell only once it is
// open.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/setup.h"
#include "engine/gesture/gesture_library.h"
#include "engine/gesture/pattern_preview.h"
#include "game/combat/enemy.h"
#include "game/combat/enemy_shooter.h"
#include "game/combat/player_health.h"
#include "game/level/platform_manager.h"
#include "game/spells/player_experience.h"
#include "game/spells/player_spell_activator.h"

namespace fs = std::filesystem;

namespace {

TEST(Levels, EveryLevelLoadsAndEachPlatformCanBeCleared) {
    app::SessionOptions s;
    s.assets = fs::path(SPELLWALK_SOURCE_DIR) / "assets";
    int unlocked = 1;  // a fresh install's "unlockIndex"
    for (int n = 1; n <= 20; ++n) {
        const std::string level = "Level " + std::to_string(n);
        SCOPED_TRACE(level);
        auto e = std::make_unique<engine::Engine>(app::engineConfig(s));
        auto log = std::make_shared<engine::CaptureSink>();
        e->log().addSink(log);
        app::installServices(*e, s);
        e->prefs().SetInt(playerExperience::pref_unlockIndex, unlocked);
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

        // DefaultAttack, Lighting, Water, Fire, Move: the icons of the unlocked ones show.
        auto* activator = e->FindFirst<playerSpellActivator>(true);
        ASSERT_NE(activator, nullptr);
        ASSERT_EQ(activator->spells.size(), 5u);
        for (size_t i = 0; i < activator->spells.size(); ++i) {
            const auto* icon = activator->spells[i].btnSpell.get();
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->activeSelf(), static_cast<int>(i) <= unlocked) << icon->name();
        }
        int pushed = 0;
        for (platformManager* p : platforms)
            if (auto* holder = p->obsticles.get()) pushed += static_cast<int>(holder->transform().childCount());
        if (pushed > 0) EXPECT_GE(unlocked, 4) << "a crate or boulder before the move spell is open";
        auto* bar = e->FindFirst<playerExperience>(true);
        ASSERT_NE(bar, nullptr);
        if (unlocked <= 3 && bar->unlockSpellIndex > 0.99f) ++unlocked;
    }
}

}  // namespace
