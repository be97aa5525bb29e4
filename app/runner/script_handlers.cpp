// The script verbs carried out by engine services: pointer and keys through the scripted input
// source, clicks straight on the button (its listeners run before the next frame's input).
#include "app/runner/runner.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/button.h"

namespace app {

void installScriptHandlers() {
    auto& h = scriptHandlers();
    h.pointer = [](engine::Engine& e, const std::string& action, float x, float y, std::string& error) {
        auto* in = e.service<engine::input::Input>();
        if (!in) return error = "no input service", false;
        auto& src = in->scripted();
        if (action == "down") src.pointerDown(x, y);
        else if (action == "move") src.pointerMove(x, y);
        else src.pointerUp(x, y);
        return true;
    };
    h.key = [](engine::Engine& e, const std::string& name, std::string& error) {
        auto* in = e.service<engine::input::Input>();
        if (!in) return error = "no input service", false;
        const auto key = engine::input::Input::keyFromName(name);
        if (!key) return error = "unknown key '" + name + "'", false;
        in->scripted().key(*key);
        return true;
    };
    h.click = [](engine::Engine&, engine::SceneObject& target, engine::Component* held, std::string& error) {
        auto* button = dynamic_cast<engine::ui::Button*>(held);
        if (!button) button = target.GetComponent<engine::ui::Button>();
        if (!button) return error = "'" + target.path() + "' has no button", false;
        if (!button->Click()) return error = "the button '" + target.path() + "' is not interactable", false;
        return true;
    };
}

}  // namespace app
