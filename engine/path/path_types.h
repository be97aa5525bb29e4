#pragma once
// Registers the path component types (SplinePath, PathFollower) with their fields.

namespace engine {

class TypeRegistry;

void registerPathTypes(TypeRegistry& registry);

}  // namespace engine
