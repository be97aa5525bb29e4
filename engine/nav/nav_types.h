#pragma once
// Registers the navigation component types (NavSurface, NavAgent) and their fields.

namespace engine {
class TypeRegistry;
void registerNavTypes(TypeRegistry& registry);
}  // namespace engine
