/*
 * Builds a small text panel on demand and refills it from the engine's current state. The first
 * toggle() creates the objects and later ones flip their active state, while update() gathers the
 * figures into stats_ and copies them to the label only when the panel is visible. Because
 * gathering goes on while hidden, stats() and text() stay current even if the panel was never
 * made.
 */
#include "app/debug_overlay.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/gesture/drawing_surface.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace app {

namespace {

// Must equal the number of CreateObject calls in create(), since update() subtracts it from the
// engine's count.
constexpr size_t kOwnObjects = 2;  // the canvas and its label

}  // namespace

std::string overlayText(const OverlayStats& s) {
    char line[160];
    std::string out;
    std::snprintf(line, sizeof line, "frame %.1f ms\nobjects %zu\n", s.frameMs, s.objects);
    out += line;
    if (s.figure.empty()) {
        out += "figure: none recognised yet";
    } else {
        // The size argument bounds the write to the buffer, terminator included, so a very long id
        // is cut short.
        std::snprintf(line, sizeof line, "figure: %s %.2f", s.figure.c_str(), static_cast<double>(s.score));
        out += line;
    }
    return out;
}

DebugOverlay::DebugOverlay(engine::Engine& engine) : engine_(engine) {}

void DebugOverlay::create() {
    engine::SceneObject& root = engine_.CreateObject("Debug Overlay");
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.scaleMode = engine::ui::CanvasScaleMode::ConstantPixelSize;
    canvas.sortingOrder = 32767;  // above every canvas of the game
    engine::SceneObject& label = engine_.CreateObject("Label", &root);
    if (const int ui = engine_.layers().index("UI"); ui >= 0) label.setLayer(ui);
    auto& rect = label.AddComponent<engine::ui::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);  // the lower-left corner, clear of the HUD
    rect.anchoredPosition = {12.0f, 12.0f};
    rect.sizeDelta = {420.0f, 96.0f};
    auto& text = label.AddComponent<engine::ui::Text>();
    text.fontSize = 22.0f;
    text.richText = false;
    text.raycastTarget = false;  // never in the way of a click
    text.color = {1.0f, 1.0f, 0.4f, 1.0f};
    engine_.KeepAlive(root);
    root_ = root.ref();
    label_ = text.ref<engine::ui::Text>();
}

// The call that creates the panel returns without flipping its state; only later calls flip it. If
// root_ no longer resolves, the next call builds a new panel.
void DebugOverlay::toggle() {
    // Made on first use, so that a window that never shows it has the same scene as a headless run.
    if (!root_.get()) return create();
    root_.get()->SetActive(!root_.get()->activeSelf());
}

bool DebugOverlay::visible() const {
    const auto* root = root_.get();
    return root && root->activeSelf();
}

void DebugOverlay::update(double frameSeconds) {
    stats_.frameMs = frameSeconds * 1000.0;
    const size_t all = engine_.objectCount();
    const size_t own = root_.get() ? kOwnObjects : 0;
    // With the panel made, 52 objects in the engine are reported as 50. The comparison keeps the
    // unsigned subtraction from wrapping round.
    stats_.objects = all > own ? all - own : 0;
    for (auto* surface : engine_.FindAll<engine::gesture::DrawingSurface>()) {
        const auto& r = surface->lastResult();
        // The first surface with a result wins. When none has one, the earlier figure and score
        // stay in stats_.
        if (r.isEmpty()) continue;
        stats_.figure = r.id();
        stats_.score = r.score();
        break;
    }
    if (auto* label = label_.get(); label && visible()) label->text = overlayText(stats_);
}

std::string DebugOverlay::text() const { return overlayText(stats_); }

}  // namespace app
