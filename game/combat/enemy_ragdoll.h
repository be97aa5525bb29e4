#pragma once
// The ragdoll switch of a dying enemy. While the enemy lives every rigid body of the model is
// frozen (kinematic); once `activateRigidbody` is set, at the end of that frame, the bodies are
// released and knocked away by fixed impulses in the chosen direction, the mid-spine bones
// (layer "MidSpine") with extra ones.

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/enum_names.h"

namespace engine {
class RigidBody;
}

class EnemyRagdoll : public engine::Component {
public:
    static void describe(engine::TypeBuilder<EnemyRagdoll>& t);

    enum class ForceDirection : int32_t { z = 0, y = 1, x = 2 };

    ForceDirection direction = ForceDirection::z;
    // Set by a dying enemy; the release happens once.
    bool activateRigidbody = false;
    std::vector<engine::Ref<engine::RigidBody>> bodies;

    void Start() override;

private:
    engine::Routine Ragdoll();
    void Release();

    engine::Ref<engine::RigidBody> _rigidbody;
};

template <>
struct engine::EnumNames<EnemyRagdoll::ForceDirection> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 3> names{"z", "y", "x"};
};
