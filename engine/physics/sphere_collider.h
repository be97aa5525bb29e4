#pragma once
// A sphere collider of `radius` around `center`; a non-uniform scale uses its largest axis.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    static void describe(TypeBuilder<SphereCollider>& t);

    float radius = 0.5f;

    [[nodiscard]] ColliderShape shape() const override {
        return ColliderShape{.kind = ColliderShapeKind::Sphere, .center = center, .radius = radius};
    }
};

}  // namespace engine
