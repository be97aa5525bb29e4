// One rendered frame of a 200-object scene with a full interface at 1280 x 720, beside its floor:
// the same window's frame of the sky alone, shown; and the same frame under the damage screen's
// full-screen veils, the settings switches and the tutorial hand, drawn as their pictures and, for
// comparison, as flat rectangles. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/default/bench/bench_render
// Target: 60 frames per second (16.7 ms) under Mesa's software OpenGL.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

void buildScene(Engine& engine) {
    // A level-like strip: a floor, then rows of meshes receding from the camera.
    SceneObject& floor = engine.CreateObject("Floor");
    floor.transform().localScale = {4, 1, 10};
    floor.AddComponent<render::MeshRenderer>().mesh = render::MeshKind::Plane;
    for (int i = 1; i < 200; ++i) {
        SceneObject& o = engine.CreateObject("Prop" + std::to_string(i));
        o.transform().localPosition = {static_cast<float>(i % 10) * 2.0f - 9.0f, 0.5f,
                                       -static_cast<float>(i / 10) * 3.0f};
        auto& m = o.AddComponent<render::MeshRenderer>();
        m.mesh = static_cast<render::MeshKind>(i % 4);
        m.color = {0.3f + 0.07f * static_cast<float>(i % 10), 0.4f, 0.8f - 0.03f * static_cast<float>(i % 20), 1.0f};
    }
    // The interface: a health bar, spell icons with radial cool-downs, a coin counter, buttons,
    // a settings panel of labels — 120 images and 30 texts.
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>().referenceResolution = {1920, 1080};
    for (int i = 0; i < 120; ++i) {
        SceneObject& o = engine.CreateObject("Image", &canvas);
        auto& rt = o.AddComponent<ui::RectTransform>();
        rt.anchorMin =
            rt.anchorMax = {0.05f + 0.075f * static_cast<float>(i % 12), 0.1f + 0.08f * static_cast<float>(i / 12)};
        rt.sizeDelta = {120, 70};
        auto& img = o.AddComponent<ui::Image>();
        img.color = {0.2f, 0.6f, 0.3f, 0.8f};
        img.fillMethod = i % 2 ? ui::FillMethod::Radial360 : ui::FillMethod::Horizontal;
        img.setFillAmount(0.3f + 0.005f * static_cast<float>(i));
        if (i % 4 == 0) o.AddComponent<ui::Button>();
    }
    for (int i = 0; i < 30; ++i) {
        SceneObject& o = engine.CreateObject("Label", &canvas);
        auto& rt = o.AddComponent<ui::RectTransform>();
        rt.anchorMin =
            rt.anchorMax = {0.15f + 0.3f * static_cast<float>(i % 3), 0.1f + 0.09f * static_cast<float>(i / 3)};
        rt.sizeDelta = {400, 60};
        o.AddComponent<ui::Text>().text =
            i % 3 == 0 ? "<sprite=0> " + std::to_string(100 + i) : "<b>Level</b> " + std::to_string(i);
    }
}

// Pictures like the game's, over the whole screen and in switch and hand sizes.
render::RenderDef pictureDef() {
    using Shape = render::SpritePicture::Shape;
    render::RenderDef def;
    def.pictures["Frame"] = {.shape = Shape::Frame, .size = {320, 180}, .width = 0.24f, .blotches = 12};
    def.pictures["Glow"] = {.shape = Shape::Glow, .size = {256, 144}, .inner = 0.3f, .outer = 1.1f, .rays = 28};
    def.pictures["Switch"] = {.shape = Shape::Switch, .size = {300, 70}};
    def.pictures["Hand"] = {.shape = Shape::Hand, .size = {56, 56}};
    return def;
}

// The scene with the overlays on top; `pictures` false leaves their sprites unnamed, so they draw
// flat, as every image did before images drew pictures.
void buildOverlays(Engine& engine, bool pictures) {
    buildScene(engine);
    SceneObject& canvas = engine.CreateObject("Overlay");
    canvas.AddComponent<ui::Canvas>().referenceResolution = {1280, 720};
    auto add = [&](const char* sprite, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 size, glm::vec4 color) {
        SceneObject& o = engine.CreateObject(sprite, &canvas);
        auto& rt = o.AddComponent<ui::RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.sizeDelta = size;
        auto& img = o.AddComponent<ui::Image>();
        img.color = color;
        if (pictures) img.sprite = sprite;
    };
    add("Frame", {0, 0}, {1, 1}, {0, 0}, {1, 0.15f, 0.1f, 0.5f});
    add("Glow", {0, 0}, {1, 1}, {0, 0}, {0.9f, 0.85f, 0.85f, 0.3f});
    add("Switch", {0.5f, 0.55f}, {0.5f, 0.55f}, {300, 70}, {0.25f, 0.45f, 0.3f, 1});
    add("Switch", {0.5f, 0.45f}, {0.5f, 0.45f}, {300, 70}, {0.25f, 0.45f, 0.3f, 1});
    add("Hand", {0.5f, 0.75f}, {0.5f, 0.75f}, {56, 56}, {1, 0.95f, 0.85f, 0.95f});
}

// Frames of `engine` (with `build` run on it first) until the time is up.
void renderFrames(benchmark::State& state, void (*build)(Engine&), render::RenderDef def = {}) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"");
        return;
    }
    std::string error;
    auto window = render::Window::open({.width = 1280, .height = 720, .visible = false, .vsync = false}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    Engine engine;
    registerEngineTypes(engine.types());
    ui::UiSystem::install(engine);
    auto* renderer = render::Renderer::install(engine, *window, std::move(def));
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    build(engine);
    const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.1f, 200.0f) *
                         glm::lookAt(glm::vec3(0, 3, 8), glm::vec3(0, 0, -10), glm::vec3(0, 1, 0));
    renderer->render(vp);  // warm the text cache and paint the pictures
    for (auto _ : state) {
        renderer->render(vp);
        window->present();
        benchmark::DoNotOptimize(renderer);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Target 16.7 ms a frame.
void BM_RenderFrame200(benchmark::State& state) {
    renderFrames(state, buildScene);
    state.counters["target"] = 16.7;  // in the benchmark's unit: scripts/bench compares
}
BENCHMARK(BM_RenderFrame200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The overlays as pictures, beside the same images flat: what drawing pictures costs the frame.
void BM_RenderFrame200Pictures(benchmark::State& state) {
    renderFrames(
        state, [](Engine& e) { buildOverlays(e, true); }, pictureDef());
    state.counters["target"] = 16.7;
}
BENCHMARK(BM_RenderFrame200Pictures)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFrame200FlatOverlays(benchmark::State& state) {
    renderFrames(
        state, [](Engine& e) { buildOverlays(e, false); }, pictureDef());
}
BENCHMARK(BM_RenderFrame200FlatOverlays)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the sky pass and showing the frame, nothing else.
void BM_RenderFrameFloorSkyOnly(benchmark::State& state) {
    renderFrames(state, [](Engine&) {});
}
BENCHMARK(BM_RenderFrameFloorSkyOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
