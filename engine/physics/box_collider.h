#pragma once
// A box collider: `size` full extents around `center`, in its object's local space.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    static void describe(TypeBuilder<BoxCollider>& t);

    glm::vec3 size{1.0f};

    [[nodiscard]] ColliderShape shape() const override {
        return ColliderShape{.kind = ColliderShapeKind::Box, .center = center, .size = size};
    }
};

}  // namespace engine
