/*
 * Delivers a recognition result to the authored listeners in order, then to the runtime ones. An
 * authored listener names a target object, and the first component there that fits and can take
 * the call receives it. One that reaches nothing is logged and does not hold up the rest.
 */
#include "engine/gesture/recognition_event.h"

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace engine::gesture {

namespace {

// A listener without a component type takes the first component that fits.
bool typeMatches(const Component& c, const std::string& name) {
    // A component without type information fits only an empty name.
    return name.empty() || (c.typeInfo() && c.typeInfo()->is(name));
}

}  // namespace

void RecognitionEvent::Invoke(const SceneObject& owner, const RecognitionResult& result) const {
    for (const auto& b : authored) {
        SceneObject* target = b.target.get();
        // For messages only; b.operation stays empty and selects the branch below.
        const std::string what = b.operation.empty() ? std::string("OnRecognize") : b.operation;
        if (!target) {
            owner.engine().log().error("Gesture: drawing surface '" + owner.path() + "' has a listener for '" + what +
                                       "' whose target is missing");
            continue;
        }
        // A copy: a listener may add or remove components of its own object.
        const auto components = target->components();
        bool called = false;
        for (const auto& c : components) {
            if (c->removed() || !typeMatches(*c, b.component)) continue;
            // An empty operation passes the whole result through the receiver interface, while a
            // named one gets just the result's id.
            if (b.operation.empty()) {
                auto* receiver = dynamic_cast<RecognitionReceiver*>(c.get());
                if (!receiver) continue;
                receiver->OnRecognize(result);
            } else {
                if (!c->typeInfo() || !c->typeInfo()->operation(b.operation)) continue;
                c->CallOperation(b.operation, result.id());
            }
            called = true;
            // One call per listener: with two receivers on the target, the second is not called.
            break;
        }
        if (!called) {
            owner.engine().log().error(
                "Gesture: drawing surface '" + owner.path() + "' listener: nothing on '" + target->path() + "'" +
                (b.component.empty() ? std::string{} : " (" + b.component + ")") + " takes '" + what + "'");
        }
    }
    runtime_.raise(result);
}

}  // namespace engine::gesture
