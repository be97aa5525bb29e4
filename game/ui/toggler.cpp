/*
 * Runs a two-state switch: Init binds the button's click, a click applies the state held in IsOn,
 * and applying a state swaps the sprite, raises the event and sets IsOn to the opposite state.
 */
#include "game/ui/toggler.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"

void toggler::describe(engine::FieldList<toggler>& f) {
    f.field("btn", &toggler::btn).field("On", &toggler::On).field("Off", &toggler::Off).field("IsOn", &toggler::IsOn);
}

toggler::~toggler() {
    if (!bound_) return;
    if (auto* b = btn.get()) b->onClick.RemoveListener(clickToken_);
}

void toggler::Init() {
    auto* b = btn.get();
    if (!b || bound_) return;
    // The listener captures this, so the destructor has to remove it by its token.
    clickToken_ = b->onClick.AddListener([this] { baseFunctionalityOfToggler(); });
    bound_ = true;
}

void toggler::show(const std::string& sprite) {
    if (auto* b = btn.get())
        if (auto* image = b->GetComponent<engine::ui::Image>()) image->sprite = sprite;
}

void toggler::baseFunctionalityOfToggler() { baseFunctionalityOfToggler(IsOn); }

void toggler::baseFunctionalityOfToggler(bool SetOn) {
    if (SetOn) {
        show(On);
        clickResult.raise("On");
        // Set after the event: a listener reading IsOn during the call sees the earlier value.
        IsOn = false;
    } else {
        show(Off);
        clickResult.raise("Off");
        IsOn = true;
    }
}
