/*
 * Copies the toast's state to the first child on each update, writing the active flag and text
 * only where they differ. While the toast is hidden the old text stays.
 */
#include "engine/ui/toast_view.h"

#include "engine/app_platform/toast.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace engine::ui {

void ToastView::Update() {
    auto kids = object().children();
    if (kids.empty()) return;
    SceneObject* label = kids.front();
    const Toast& toast = Toast::of(engine());
    if (label->activeSelf() != toast.visible()) label->SetActive(toast.visible());
    if (toast.visible())
        if (auto* t = label->GetComponent<Text>(); t && t->text != toast.text()) t->text = toast.text();
}

}  // namespace engine::ui
