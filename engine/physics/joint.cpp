#include "engine/physics/joint.h"

#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/detail/world_of.h"

namespace engine {

void Joint::OnEnable() {
    if (PhysicsWorld* w = detail::worldFor(*this, reportedMissingWorld_))
        detail::PhysicsAccess::impl(*w).addJoint(*this);
}

void Joint::OnDisable() {
    if (slot_ == UINT32_MAX) return;
    if (PhysicsWorld* w = engine().service<PhysicsWorld>()) detail::PhysicsAccess::impl(*w).removeJoint(*this);
}

bool Joint::isConnected() const {
    const PhysicsWorld* w = engine().service<PhysicsWorld>();
    return w && detail::PhysicsAccess::impl(*w).jointConnected(*this);
}

}  // namespace engine
