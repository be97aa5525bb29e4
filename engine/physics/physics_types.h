#pragma once
// Registers the physics component types (colliders, rigid body, joints) and their fields.

namespace engine {
class TypeRegistry;
void registerPhysicsTypes(TypeRegistry& registry);
}  // namespace engine
