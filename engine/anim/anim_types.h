#pragma once
// Registers the animation component types (Animator) with their fields and operations.

namespace engine {

class TypeRegistry;

void registerAnimTypes(TypeRegistry& registry);

}  // namespace engine
