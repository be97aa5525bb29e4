// One frame of Level 1 in a fight, without rendering: the player stopped at the first platform,
// the shielded enemy standing (its health made endless so the fight goes on), and a spell released
// every 12 frames, so start effects, projectiles in flight, impacts and the health bar's tweens are
// alive at once. The game's and the engine's whole frame: physics, routines, tweens, the
// interface's layout and the particle systems. Recognising the drawn figure is left out (bench_gesture
// measures it). Aim: at most 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include "app/setup.h"
#include "engine/fx/particle_system.h"
#include "game/combat/enemy_shielded.h"
#include "game/game_types.h"
#include "game/spells/pattern_extension.h"
#include "game/spells/shoot_controller.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Level1FightFrame(benchmark::State& state) {
    game::resetProcessState();
    app::SessionOptions options;
    engine::Engine e(app::engineConfig(options));
    app::installServices(e, options);
    e.prefs().SetInt("tapToPlay", 1);
    if (!e.LoadSceneNow("Level 1")) return state.SkipWithError("Level 1 did not load");
    auto* shooter = e.FindFirst<shootController>();
    for (int i = 0; i < 600 && shooter && shooter->Enemies.empty(); ++i) e.step(kFrame);
    auto* enemy = e.FindFirst<EnemyShielded>();
    if (!shooter || shooter->Enemies.empty() || !enemy) return state.SkipWithError("the walk never reached the enemy");
    enemy->healthSystem.totalHealth = enemy->healthSystem.currentHealth = 1e9f;

    const SpellType spells[] = {SpellType::DefaultAttack, SpellType::Lighting, SpellType::Water, SpellType::Fire};
    int frame = 0;
    for (int i = 0; i < 120; ++i, ++frame) {  // into the steady state: effects come and go
        if (frame % 12 == 0) PatternExtension::UserTapped.raise(51.0f, spells[(frame / 12) % 4]);
        e.step(kFrame);
    }
    for (auto _ : state) {
        if (frame % 12 == 0) PatternExtension::UserTapped.raise(51.0f, spells[(frame / 12) % 4]);
        e.step(kFrame);
        ++frame;
    }
    int particles = 0;
    for (const auto* p : e.FindAll<engine::fx::ParticleSystem>()) particles += static_cast<int>(p->particles().size());
    state.counters["objects"] = static_cast<double>(e.objectCount());
    state.counters["particles"] = particles;
    game::resetProcessState();
}
BENCHMARK(Level1FightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
