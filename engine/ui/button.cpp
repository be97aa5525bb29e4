#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas_group.h"

namespace engine::ui {

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled() && groupStateOf(object()).interactable;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // The event may outlive this button's frame (a listener can destroy the object): keep it alive.
    const auto self = shared_from_this();
    onClick.Invoke(object());
    return true;
}

}  // namespace engine::ui
