#pragma once
// A capsule collider along `axis`: `height` end to end (caps included), `radius` around it.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    static void describe(TypeBuilder<CapsuleCollider>& t);

    float radius = 0.5f;
    float height = 2.0f;
    Axis axis = Axis::Y;

    [[nodiscard]] ColliderShape shape() const override {
        return ColliderShape{
            .kind = ColliderShapeKind::Capsule, .center = center, .radius = radius, .height = height, .axis = axis};
    }
};

}  // namespace engine
