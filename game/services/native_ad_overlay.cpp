/*
 * Builds a canvas of fixed panels once and afterwards only switches them and changes their texts.
 * show records the list, gets the canvas from root, which builds it when its handle is empty, and
 * matches items to panels by object name. Those names come from the same table as the positions
 * and colours, so an item with an unlisted slot is recorded but draws nothing.
 */
#include "game/services/native_ad_overlay.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace VelaSDK {

namespace {

struct Place {
    const char* slot;
    glm::vec2 anchorMin, anchorMax;
    glm::vec4 color;
    float fontSize;
};

// Anchors are fractions of the canvas, measured from the bottom left: "banner" takes y from 0 to
// 0.08, the lowest 8 percent. "icon" starts at y 0.45, above the "native" box that ends at 0.42,
// so the two do not overlap.
constexpr Place kPlaces[] = {
    {"full", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.05f, 0.05f, 0.08f, 0.92f}, 64.0f},
    {"banner", {0.0f, 0.0f}, {1.0f, 0.08f}, {0.18f, 0.2f, 0.28f, 0.95f}, 40.0f},
    {"native", {0.08f, 0.12f}, {0.92f, 0.42f}, {0.22f, 0.18f, 0.3f, 0.95f}, 48.0f},
    {"icon", {0.8f, 0.45f}, {0.98f, 0.55f}, {0.9f, 0.6f, 0.1f, 0.95f}, 28.0f},
    {"promo", {0.0f, 0.92f}, {1.0f, 1.0f}, {0.1f, 0.3f, 0.2f, 0.95f}, 40.0f},
};

void fill(engine::SceneObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax) {
    auto& rect = o.AddComponent<engine::ui::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    // Zero extra size makes the rectangle match its anchors exactly.
    rect.sizeDelta = glm::vec2(0.0f);
}

}  // namespace

NativeAdOverlay& NativeAdOverlay::of(engine::Engine& engine) {
    if (auto* overlay = engine.service<NativeAdOverlay>()) return *overlay;
    return engine.addService<NativeAdOverlay>();
}

engine::SceneObject& NativeAdOverlay::root() {
    if (engine::SceneObject* existing = root_.get()) return *existing;
    engine::Engine& e = engine();
    engine::SceneObject& canvasObject = e.CreateObject("NativeAdOverlay");
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    canvas.sortingOrder = 1000;  // above the game's interface
    canvasObject.AddComponent<engine::ui::RectTransform>();
    for (const Place& place : kPlaces) {
        engine::SceneObject& panel = e.CreateObject(place.slot, &canvasObject);
        fill(panel, place.anchorMin, place.anchorMax);
        panel.AddComponent<engine::ui::Image>().color = place.color;
        engine::SceneObject& label = e.CreateObject("Text", &panel);
        fill(label, {0.0f, 0.0f}, {1.0f, 1.0f});
        auto& text = label.AddComponent<engine::ui::Text>();
        text.fontSize = place.fontSize;
        text.alignment = engine::ui::TextAlignment::Center;
        // The label covers its whole panel, so it is left out of pointer tests and the image
        // behind it catches the pointer.
        text.raycastTarget = false;
        text.richText = false;
        panel.SetActive(false);
    }
    e.KeepAlive(canvasObject);
    root_ = canvasObject.ref();
    return canvasObject;
}

void NativeAdOverlay::show(const std::vector<OverlayItem>& items) {
    shown_ = items;
    for (engine::SceneObject* panel : root().children()) {
        const OverlayItem* item = nullptr;
        // The search runs on after a match, so when two items name one slot the later one wins.
        for (const OverlayItem& i : items)
            if (i.slot == panel->name()) item = &i;
        // The label is the panel's first child because root creates no other.
        if (item && !panel->children().empty())
            if (auto* text = panel->children().front()->GetComponent<engine::ui::Text>()) text->text = item->text;
        panel->SetActive(item != nullptr);
    }
}

}  // namespace VelaSDK
