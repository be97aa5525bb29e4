/*
 * Derives the scale and root space that layout starts from, and registers the canvas with the
 * interface service while it is enabled. rootSpace() divides the pixel rectangle by scaleFactor(),
 * so its size times its scale gives back the screen. Nothing is cached: each call reads the
 * current screen again.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("constantScaleFactor", &Canvas::constantScaleFactor)
        .field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFactor() const {
    constexpr float kMin = 1e-4f;
    // The floor matters because rootSpace() divides by this result.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(constantScaleFactor, kMin);
    const ScreenDef screen = screenOf(engine());
    const float rw = std::max(referenceResolution.x, 1.0f);
    const float rh = std::max(referenceResolution.y, 1.0f);
    // Logarithms make doubling and halving equal steps in opposite directions. A 2160x1920 screen
    // against 1080x1920 gives lw = 1 and lh = 0; a match of 0.5 then yields 2^0.5, about 1.41.
    const float lw = std::log2(static_cast<float>(screen.width) / rw);
    const float lh = std::log2(static_cast<float>(screen.height) / rh);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::max(std::exp2(lw + (lh - lw) * m), kMin);
}

ScreenRect Canvas::pixelRect() const {
    const ScreenDef screen = screenOf(engine());
    return {0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

RectSpace Canvas::rootSpace() const {
    const float f = scaleFactor();
    const ScreenRect px = pixelRect();
    RectSpace s;
    s.rectSize = glm::vec2(px.width, px.height) / f;
    s.scale = glm::vec2(f);
    return s;
}

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent, so this canvas does not count itself.
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    auto* ui = engine().service<UiSystem>();
    if (!ui) {
        LogError("UI: no interface service is installed; canvas '" + object().path() +
                 "' is neither drawn nor ray cast");
        return;
    }
    ui->addCanvas(*this);
}

void Canvas::OnDisable() {
    // The service is looked up again because OnEnable() may have found none.
    if (auto* ui = engine().service<UiSystem>()) ui->removeCanvas(*this);
}

}  // namespace engine::ui
