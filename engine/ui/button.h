#pragma once
// A button: a click on it (the pointer pressed and released over it, or a scripted click) runs
// its onClick listeners once, when it is interactable. The button reacts through the graphics of
// its own object and of its children that the interface ray cast hits.

#include "engine/core/component.h"
#include "engine/ui/click_event.h"

namespace engine::ui {

class Button final : public Component {
public:
    static void describe(TypeBuilder<Button>& t);

    bool interactable = true;
    ClickEvent onClick;

    // Interactable, enabled, active in the scene, and no canvas group above says otherwise.
    [[nodiscard]] bool IsInteractable() const;
    // Runs the listeners as a click would; false (and nothing runs) when not interactable.
    bool Click();
};

}  // namespace engine::ui
