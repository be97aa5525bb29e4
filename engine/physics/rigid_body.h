#pragma once
// A rigid body: makes its object's colliders (and those of descendants without a body of their
// own) move under physics. A dynamic body drives its object's transform after each physics step; a
// kinematic one follows its transform and pushes dynamic bodies without being pushed. Adding one at
// run time (AddComponent) turns static colliders into a moving body at once.
//
// Fields are plain values; the body picks up changes at the next physics step, and before any of
// its own calls below, so `isKinematic = false; AddForce(...)` in one frame works as written.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

namespace detail {
class PhysicsImpl;
}

enum class ForceMode {
    Force,           // mass x distance / s^2, over the next step
    Acceleration,    // distance / s^2 regardless of mass, over the next step
    Impulse,         // mass x distance / s, at once
    VelocityChange,  // distance / s regardless of mass, at once
};

struct RigidBodyDef {
    float mass = 1.0f;  // kg, > 0
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.0f;          // linear damping, 1/s
    float angularDrag = 0.05f;  // angular damping, 1/s
};

class RigidBody final : public Component {
public:
    static void describe(TypeBuilder<RigidBody>& t);

    RigidBody() = default;
    explicit RigidBody(const RigidBodyDef& def)
        : mass(def.mass),
          isKinematic(def.isKinematic),
          useGravity(def.useGravity),
          drag(def.drag),
          angularDrag(def.angularDrag) {}

    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0.0f;
    float angularDrag = 0.05f;

    // Force in world space; a non-finite vector is refused with a logged error. No effect on a
    // kinematic body or one that is not in the world.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // World-space velocity in units/s and angular velocity in radians/s.
    [[nodiscard]] glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    [[nodiscard]] glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);

    [[nodiscard]] bool IsSleeping() const;
    void WakeUp();
    // True while the body is part of a physics world (enabled, active, world installed).
    [[nodiscard]] bool inWorld() const { return slot_ != UINT32_MAX; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsImpl;
    uint32_t slot_ = UINT32_MAX;
    bool reportedMissingWorld_ = false;
};

}  // namespace engine
