#pragma once
// Registers the camera component types (Camera) with their designer fields.

namespace engine {

class TypeRegistry;

void registerCameraTypes(TypeRegistry& registry);

}  // namespace engine
