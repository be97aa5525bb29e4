#pragma once
// Registration of the gesture component types: DrawingSurface and PatternPreview.

namespace engine {
class TypeRegistry;
}

namespace engine::gesture {

void registerGestureTypes(TypeRegistry& registry);

}  // namespace engine::gesture
