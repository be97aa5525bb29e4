#pragma once
// A small interface scene built in code: an engine with the interface services, a canvas at
// constant pixel size (one canvas unit = one pixel) on a 1000 x 500 screen, and helpers to add
// elements by pixel rectangle.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/screen/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine::ui::testing {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        registerEngineTypes(engine.types());
        log = std::make_shared<CaptureSink>();
        engine.log().addSink(log);
        engine.layers().setName(5, "UI");
        Screen::install(engine, {.width = 1000, .height = 500});
        ui = &UiSystem::install(engine);
        canvasObject = &engine.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    }

    // An element whose rectangle is (x, y, w, h) pixels inside `parent`'s rectangle, measured from
    // the parent's lower-left corner.
    SceneObject& element(const std::string& name, SceneObject* parent, float x, float y, float w, float h,
                         bool withImage = true) {
        SceneObject& o = engine.CreateObject(name, parent ? parent : canvasObject);
        o.setLayer(5);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = glm::vec2(0.0f);
        rt.pivot = glm::vec2(0.0f);
        rt.anchoredPosition = {x, y};
        rt.sizeDelta = {w, h};
        if (withImage) o.AddComponent<Image>();
        return o;
    }

    std::vector<std::string> hitNames(glm::vec2 p) const {
        std::vector<std::string> out;
        for (const auto& h : ui->raycast(p)) out.push_back(h.object->name());
        return out;
    }

    Engine engine;
    std::shared_ptr<CaptureSink> log;
    UiSystem* ui = nullptr;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine::ui::testing
