#pragma once
// Script targets: an object path ("/Player/Hands"), an object's property ("/Player/Hands:active"),
// a component field by object path ("/Player:Walker.speed"), or a field of the first (or k-th)
// component of a registered type in scene order ("GameManager.LevelStarted", "Enemy#2.health").

#include <string>

#include "engine/core/engine.h"

namespace app {

struct Target {
    engine::SceneObject* object = nullptr;   // the object named, or the one owning the component
    engine::Component* component = nullptr;  // for field targets
    const engine::ComponentField* field = nullptr;
    std::string property;  // "active" or "name" for object properties
};

// Resolves a target in the running scene; false with a reason when it names nothing.
bool resolveTarget(engine::Engine& engine, const std::string& text, Target& out, std::string& error);

// The value a target reads as, JSON text ("true", "3.5", "\"/Player\"").
[[nodiscard]] std::string readTarget(engine::Engine& engine, const Target& t);
// Writes a value (JSON text, or a bare word taken as a string) to a target.
bool writeTarget(engine::Engine& engine, const Target& t, const std::string& value, std::string& error);

// The object a target holds: the referenced object of a reference field, the object itself
// otherwise (the runner's `click GameManager.btn_tapToPlay`).
[[nodiscard]] engine::SceneObject* heldObject(const Target& t);
[[nodiscard]] engine::Component* heldComponent(const Target& t);

// Reference resolution against the live scene, for writing reference fields.
[[nodiscard]] engine::FieldContext liveFieldContext(engine::Engine& engine);

}  // namespace app
