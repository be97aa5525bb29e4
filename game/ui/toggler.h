#pragma once
// A two-state switch embedded in the component that owns it: a button whose image shows the On or
// the Off picture, reporting each change as the text "On" or "Off". `IsOn` holds the state the
// next click switches to (true while the switch shows Off); a fresh switch shows its designer
// picture and its first click turns it Off.

#include <string>

#include "engine/core/event.h"
#include "engine/core/field_codec.h"
#include "engine/core/handle.h"

namespace engine::ui {
class Button;
}

struct toggler {
    static void describe(engine::FieldList<toggler>& f);

    toggler() = default;
    toggler(const toggler&) = delete;
    toggler& operator=(const toggler&) = delete;
    // Takes the click binding back from a button that outlives the switch.
    ~toggler();

    engine::Event<std::string> clickResult;  // "On" or "Off" at every change
    engine::Ref<engine::ui::Button> btn;
    std::string On;   // sprite of the On picture
    std::string Off;  // sprite of the Off picture
    bool IsOn = false;

    // Binds the button's click to the switch; the owner calls it once (again: nothing more).
    void Init();
    // A click: switches to the state `IsOn` names.
    void baseFunctionalityOfToggler();
    // Forces a state, reporting it as a click does.
    void baseFunctionalityOfToggler(bool SetOn);

private:
    void show(const std::string& sprite);
    engine::EventToken clickToken_ = 0;
    bool bound_ = false;
};
