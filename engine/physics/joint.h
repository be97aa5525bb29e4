#pragma once
// Joints tie the RigidBody on their own object to `connectedBody` (or to a fixed point in the world
// when it is empty). `anchor` and `axis` are in this object's local space; the joint is made from
// the bodies' poses at the first physics step in which both are in the world. Bodies tied by a
// joint do not collide with each other unless `enableCollision`.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

namespace detail {
class PhysicsImpl;
}

class RigidBody;

class Joint : public Component {
public:
    static void describe(TypeBuilder<Joint>& t);

    Ref<RigidBody> connectedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    bool enableCollision = false;

    // True once the joint acts on its bodies.
    [[nodiscard]] bool isConnected() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsImpl;
    uint32_t slot_ = UINT32_MAX;
    bool reportedMissingWorld_ = false;
};

}  // namespace engine
