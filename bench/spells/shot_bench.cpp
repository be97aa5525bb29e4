// A shot's aim, ray cast and hit resolution on a platform with 20 enemies: what the shooter does
// 0.3 s after each release. Target: at most 10 us.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "app/setup.h"
#include "engine/camera/camera.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/slider.h"
#include "game/combat/enemy_ragdoll.h"
#include "game/combat/enemy_shielded.h"
#include "game/game_types.h"
#include "game/level/platform_manager.h"
#include "game/spells/shoot_controller.h"

namespace {

void ShotOnPlatformWithTwentyEnemies(benchmark::State& state) {
    game::resetProcessState();
    engine::Engine e{engine::EngineConfig{.types = app::allTypes()}};
    app::installServices(e, {});
    e.layers().setName(9, "Enemy");
    e.layers().setName(10, "Obsticles");
    e.layers().setName(11, "PatternObsticles");

    auto& cam = e.CreateObject("Main Camera");
    cam.setTag("MainCamera");
    cam.AddComponent<engine::Camera>();

    auto& platformObject = e.CreateObject("Platform");
    auto& enemies = e.CreateObject("Enemies", &platformObject);
    for (int i = 0; i < 20; ++i) {
        auto& o = e.CreateObject("Enemy " + std::to_string(i), &enemies);
        o.setLayer(9);
        o.transform().localPosition = {static_cast<float>(i - 10), 0.0f, 12.0f + static_cast<float>(i % 3)};
        o.AddComponent<engine::BoxCollider>();
        e.CreateObject("HitPoint", &o).transform().localPosition = {0, 0.25f, 0};
        e.CreateObject("Model", &o).AddComponent<EnemyRagdoll>();
        auto& bar = e.CreateObject("Bar", &o).AddComponent<engine::ui::Slider>();
        bar.setMaxValue(1e6f);
        auto& enemy = o.AddComponent<EnemyShielded>();
        enemy.healthSystem.totalHealth = 1e6f;  // never dies within the benchmark's shots
        enemy.sld_Power = bar.ref<engine::ui::Slider>();
    }
    auto& platform = platformObject.AddComponent<platformManager>();
    platform.enemies = enemies.ref();

    auto& player = e.CreateObject("Player");
    player.transform().localPosition = {0, 0, -3};
    auto& shooter = player.AddComponent<shootController>();
    shooter.mask.names = {"Enemy", "Obsticles", "PatternObsticles"};
    e.step(1.0f / 60.0f);
    shooter.Enemies.bind(platform, platform.listEnemy);

    // The released spell and its rate, set as the runner's `set` would.
    std::string error;
    for (auto [name, value] : {std::pair{"selectedSpell", nlohmann::json("Lighting")}, {"spellDamageRate", 1.0}}) {
        const auto* field = shooter.typeInfo()->field(name);
        if (!field->info.read(field->cast(shooter), value, {}, error)) state.SkipWithError(error.c_str());
    }

    int64_t shots = 0;
    for (auto _ : state) {
        engine::CameraRay ray;
        if (!shooter.AimShot(ray)) state.SkipWithError("no camera");
        shooter.ResolveShot(ray);
        // Each hit starts a bar tween: let them finish now and then, outside the measurement.
        if (++shots % 4096 == 0) {
            state.PauseTiming();
            e.step(1.0f);
            state.ResumeTiming();
        }
    }
    state.counters["enemies"] = static_cast<double>(shooter.Enemies.size());
    // Every shot reached the target: one health unit per shot.
    auto* target = shooter.Enemies.first()->GetComponent<EnemyShielded>();
    state.counters["hits"] = target->healthSystem.totalHealth - target->healthSystem.currentHealth;
    state.counters["shots"] = static_cast<double>(shots);
    state.counters["target"] = 10.0;  // us: scripts/bench compares
}
BENCHMARK(ShotOnPlatformWithTwentyEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace
