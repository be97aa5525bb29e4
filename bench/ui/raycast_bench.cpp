// The interface ray cast that the spell selector runs every frame for its pointer test.
// Target: at most 20 us over 500 elements.

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;
using namespace engine::ui;

// 50 panels of 9 children each (an image, some with a button or a text) plus the panels' own
// images: 500 graphics on a 1280 x 720 canvas, laid out in a grid that overlaps the probe point.
struct Scene {
    Engine engine;
    UiSystem* ui = nullptr;
    Scene() {
        registerEngineTypes(engine.types());
        ui = &UiSystem::install(engine);
        SceneObject& root = engine.CreateObject("Canvas");
        root.AddComponent<Canvas>().referenceResolution = {1280, 720};
        int count = 0;
        for (int p = 0; p < 50; ++p) {
            SceneObject& panel = engine.CreateObject("Panel" + std::to_string(p), &root);
            auto& rt = panel.AddComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax = {0.1f * (p % 10), 0.2f * (p / 10)};
            rt.pivot = {0, 0};
            rt.sizeDelta = {300, 200};
            panel.AddComponent<Image>();
            ++count;
            for (int c = 0; c < 9; ++c) {
                SceneObject& child = engine.CreateObject("Item", &panel);
                auto& crt = child.AddComponent<RectTransform>();
                crt.anchorMin = {0.1f * c, 0.1f};
                crt.anchorMax = {0.1f * c + 0.3f, 0.9f};
                crt.sizeDelta = {};
                if (c % 3 == 0) {
                    child.AddComponent<Text>().text = "<sprite=0> 100";
                } else {
                    child.AddComponent<Image>();
                    if (c % 3 == 1) child.AddComponent<Button>();
                }
                ++count;
            }
        }
        if (count != 500) std::abort();
    }
};

void BM_UiRaycast500(benchmark::State& state) {
    Scene s;
    std::vector<UiHit> hits;
    size_t total = 0;
    for (auto _ : state) {
        s.ui->raycast({640.0f, 360.0f}, hits);
        total += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_UiRaycast500)->Unit(benchmark::kMicrosecond);

void BM_UiDrawList500(benchmark::State& state) {
    Scene s;
    std::vector<UiDrawItem> items;
    for (auto _ : state) {
        s.ui->collectDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_UiDrawList500)->Unit(benchmark::kMicrosecond);

}  // namespace
