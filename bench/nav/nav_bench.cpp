// Building the walkable area of a 50 x 50 floor with the surface's default settings.

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/navigation.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace {

void BM_Build50x50Floor(benchmark::State& state) {
    engine::Engine e;
    engine::PhysicsWorld::install(e);
    auto& nav = engine::Navigation::install(e);
    auto& platform = e.CreateObject("Platform");
    auto& floor = e.CreateObject("Floor", &platform);
    floor.transform().localPosition = {0, -0.5f, 0};
    floor.AddComponent<engine::BoxCollider>().size = {50, 1, 50};
    // A few obstacles standing on it, as a level's platform has.
    for (int i = 0; i < 6; ++i) {
        auto& crate = e.CreateObject("Crate", &platform);
        crate.transform().localPosition = {-20.0f + 8.0f * float(i), 1.0f, float(i % 3) * 10.0f - 10.0f};
        crate.AddComponent<engine::BoxCollider>().size = {2, 2, 2};
    }
    auto& surface = platform.AddComponent<engine::NavSurface>();
    for (auto _ : state) {
        if (!surface.Build()) state.SkipWithError("build failed");
    }
    state.counters["polygons"] = double(surface.polygonCount());
    state.counters["areas"] = double(nav.areaCount());
}
BENCHMARK(BM_Build50x50Floor)->Unit(benchmark::kMillisecond);

}  // namespace
