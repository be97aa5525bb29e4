#pragma once
// Script targets, the same forms for every verb that names something:
//   /Player/Hands              an object by path
//   /Player/Hands:active       an object's property (active, name)
//   /Player:PathFollower       a component of that object, by type
//   /Player:PathFollower.speed a field of that component
//   GameManager, Button#2      the first (or k-th, from 0) component of a type in scene order
//   GameManager.LevelStarted   a field of that component (Type#k.field likewise)
//   OSEvent                    an object by name, when no component type has that name

#include <string>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace app {

struct Target {
    engine::SceneObject* object = nullptr;   // the object named, or the one owning the component
    engine::Component* component = nullptr;  // for component and field targets
    const engine::ComponentField* field = nullptr;
    std::string property;  // "active" or "name" for object properties
};

// Resolves a target in the running scene; false with a reason when it names nothing.
bool resolveTarget(engine::Engine& engine, const std::string& text, Target& out, std::string& error);

// The value a target reads as, JSON text ("true", "3.5", "\"/Player\"").
[[nodiscard]] std::string readTarget(engine::Engine& engine, const Target& t);
// Writes a value (JSON text, or a bare word taken as a string) to a target.
bool writeTarget(engine::Engine& engine, const Target& t, const std::string& value, std::string& error);

// The object a target holds: the referenced object of a reference field, the component's object
// for a component, the object itself otherwise (the runner's `click GameManager.btn_tapToPlay`).
[[nodiscard]] engine::SceneObject* heldObject(const Target& t);
// The component a target holds: the component named, or the one a reference field holds.
[[nodiscard]] engine::Component* heldComponent(const Target& t);

// Reference resolution against the live scene, for writing reference fields.
[[nodiscard]] engine::FieldContext liveFieldContext(engine::Engine& engine);

}  // namespace app
