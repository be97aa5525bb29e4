#pragma once
// An interface scene for the gesture widgets: the interface, input, gesture library (with the
// fixture figures) and script input player on a 1000 x 500 screen, a canvas at one pixel per
// unit, and helpers to place widgets and to draw into the surface frame by frame at 60 frames/s.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "engine/gesture/drawing_surface.h"
#include "engine/gesture/figure_playback.h"
#include "engine/gesture/gesture_library.h"
#include "engine/gesture/pattern_preview.h"
#include "engine/input/input.h"
#include "engine/input/script_input_player.h"
#include "engine/input/scripted_input_source.h"
#include "engine/screen/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "fixture_figures.h"

namespace engine::gesture::testing {

class SurfaceFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    static constexpr int kUiLayer = 5;

    SurfaceFixture() {
        registerEngineTypes(engine.types());
        log = std::make_shared<CaptureSink>();
        engine.log().addSink(log);
        engine.layers().setName(kUiLayer, "UI");
        Screen::install(engine, {.width = 1000, .height = 500});
        ui = &ui::UiSystem::install(engine);
        library = &GestureLibrary::install(engine);
        library->setPatterns(FixtureFigures());
        player = &input::ScriptInputPlayer::install(engine);
        SceneObject& canvasObject = engine.CreateObject("Canvas");
        canvasObject.AddComponent<ui::Canvas>().scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
        canvas = &canvasObject;
    }

    // An element at (x, y, w, h) pixels on the UI layer, under the canvas.
    SceneObject& element(const std::string& name, float x, float y, float w, float h) {
        SceneObject& o = engine.CreateObject(name, canvas);
        o.setLayer(kUiLayer);
        auto& rt = o.AddComponent<ui::RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        return o;
    }

    // A surface over (100, 50) to (700, 450), ready after one frame (its Start).
    DrawingSurface& makeSurface() {
        SceneObject& o = element("Surface", 100, 50, 600, 400);
        auto& s = o.AddComponent<DrawingSurface>();
        engine.step(kDt);
        return s;
    }

    void steps(int frames) {
        for (int i = 0; i < frames; ++i) engine.step(kDt);
    }
    // Steps until the script input player's last events have been sampled, then `after` frames.
    void playOut(int after = 0) {
        for (int i = 0; i < 600 && player->busy(); ++i) engine.step(kDt);
        steps(1 + after);
    }

    input::ScriptedInputSource& pointer() { return engine.service<input::Input>()->scripted(); }

    // Plays a figure (y down) into the surface's rectangle.
    void draw(const DrawingSurface& s, const TimedFigure& figure) {
        player->play(PointerEventsInRect(figure, s.screenRect()));
    }
    void draw(const DrawingSurface& s, std::string_view id, std::uint64_t seed) {
        draw(s, SynthesizeFigure(*library->find(id), seed));
    }

    Engine engine;
    std::shared_ptr<CaptureSink> log;
    ui::UiSystem* ui = nullptr;
    GestureLibrary* library = nullptr;
    input::ScriptInputPlayer* player = nullptr;
    SceneObject* canvas = nullptr;
};

// A two-stroke cross: "\" then "/", y down, drawn in 0.45 s with a 0.1 s lift between the strokes.
inline TimedFigure twoStrokeCross(float gap = 0.1f) {
    TimedFigure f(2);
    for (int i = 0; i <= 20; ++i) {
        const float u = static_cast<float>(i) / 20.0f;
        f[0].push_back({100 * u, 100 * u, 0.175f * u});
        f[1].push_back({100 - 100 * u, 100 * u, 0.175f + gap + 0.175f * u});
    }
    return f;
}

}  // namespace engine::gesture::testing
