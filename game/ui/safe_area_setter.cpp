/*
 * Turns the screen's safe area from pixels into the anchors of one rectangle, as fractions of a
 * reference size. Start looks up the rectangle and the canvas and applies once; after that Update
 * compares the present safe area with the one last applied and calls ApplySafeArea on a
 * difference. ApplySafeArea records what it applied, and that record keeps Update idle until the
 * next change.
 */
#include "game/ui/safe_area_setter.h"

#include "engine/core/type_registry.h"
#include "engine/screen/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

void SafeAreaSetter::describe(engine::TypeBuilder<SafeAreaSetter>& t) {
    t.field("canvas", &SafeAreaSetter::canvas)
        .field("panelSafeArea", &SafeAreaSetter::panelSafeArea)
        .field("currentSaveArea", &SafeAreaSetter::currentSaveArea)
        .op("ApplySafeArea", &SafeAreaSetter::ApplySafeArea);
}

SafeAreaRect SafeAreaSetter::screenSafeArea() const {
    const engine::ScreenRect s = engine::safeAreaOf(engine::screenOf(engine()));
    return {s.x, s.y, s.width, s.height};
}

void SafeAreaSetter::Start() {
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) panelSafeArea = rect->ref<engine::ui::RectTransform>();
    if (!canvas.get()) {
        if (auto* above = GetComponentInParent<engine::ui::Canvas>(true)) canvas = above->ref<engine::ui::Canvas>();
    }
    ApplySafeArea();
}

void SafeAreaSetter::Update() {
    if (screenSafeArea() != currentSaveArea) ApplySafeArea();
}

void SafeAreaSetter::ApplySafeArea() {
    auto* rect = panelSafeArea.get();
    // Leaving before currentSaveArea is stored keeps the difference standing, so Update tries
    // again next frame.
    if (!rect) return;
    const SafeAreaRect s = screenSafeArea();
    // Without a canvas the reference is the screen itself, which is what a root canvas covers.
    const engine::ScreenRect reference =
        canvas.get() ? canvas->pixelRect() : engine::ScreenRect{0.0f, 0.0f, 0.0f, 0.0f};
    float w = reference.width, h = reference.height;
    if (w <= 0.0f || h <= 0.0f) {
        const engine::ScreenDef screen = engine::screenOf(engine());
        w = static_cast<float>(screen.width);
        h = static_cast<float>(screen.height);
    }
    // A safe area at (0, 100) of 1000 x 1800 in a 1000 x 2000 reference gives anchors (0, 0.05)
    // and (1, 0.95).
    rect->anchorMin = {s.x / w, s.y / h};
    rect->anchorMax = {(s.x + s.width) / w, (s.y + s.height) / h};
    currentSaveArea = s;
}
