/*
 * Runs a click: each authored listener is resolved to a component and operation by name at that
 * moment, then the run-time event is raised. A failed lookup is logged and does not stop the rest.
 */
#include "engine/ui/click_event.h"

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace engine::ui {

namespace {

// A listener without a component type takes the first component that fits.
bool typeMatches(const Component& c, const std::string& name) {
    return name.empty() || (c.typeInfo() && c.typeInfo()->is(name));
}

}  // namespace

// The loop reads this event again after each operation, so the caller must keep its holder alive;
// Button::Click() holds a shared pointer for that.
void ClickEvent::Invoke(const SceneObject& owner) const {
    for (const auto& l : authored) {
        SceneObject* target = l.target.get();
        if (!target) {
            owner.engine().log().error("UI: button '" + owner.path() + "' has a click listener for '" + l.operation +
                                       "' whose target is missing");
            continue;
        }
        // A copy: the operation may add or remove components of its own object.
        const auto components = target->components();
        bool called = false;
        for (const auto& c : components) {
            if (c->removed() || !typeMatches(*c, l.component)) continue;
            // A component that fits but lacks the operation is passed over and the search goes on;
            // the first one that has it ends the search.
            if (!c->typeInfo() || !c->typeInfo()->operation(l.operation)) continue;
            c->CallOperation(l.operation, l.argument);
            called = true;
            break;
        }
        if (!called) {
            owner.engine().log().error("UI: button '" + owner.path() + "' click listener: no operation '" +
                                       l.operation + "' on '" + target->path() + "'" +
                                       (l.component.empty() ? std::string{} : " (" + l.component + ")"));
        }
    }
    runtime_.raise();
}

}  // namespace engine::ui
