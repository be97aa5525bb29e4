#pragma once
// The physics world service. In the frame's physics phase it runs fixed steps of
// time().fixedDeltaTime of game time, as many as the accumulated game time allows (none at time
// scale 0; at most kMaxStepsPerFrame, dropping any backlog beyond), and after each step delivers
// the contacts that began in it.
//
// Install once per engine: `engine::PhysicsWorld::install(engine)`. Layer pairs that do not
// collide come from assets/project.json "physics": {"ignore": [["A", "B"], ...]} and from
// setLayerCollision; "gravity": [x, y, z] sets gravity (default 0, -9.81, 0).
//
// Queries see the world as of the last sync: each physics phase, each enabled or disabled
// collider, and the first query of a frame in which no sync happened yet. After moving static
// colliders by code, call SyncTransforms() before a query in the same frame.

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <string_view>

#include "engine/core/service.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class RigidBody;
class Joint;

namespace detail {
class PhysicsImpl;
struct PhysicsAccess;
}  // namespace detail

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class PhysicsWorld final : public Service {
public:
    static constexpr int kMaxStepsPerFrame = 17;  // about a third of a second

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The engine's physics world, added on first call.
    static PhysicsWorld& install(Engine& engine);

    void frame(FramePhase phase) override;

    // The nearest non-trigger collider on a layer of `layerMask` along the ray within maxDistance.
    // A zero-length or non-finite direction, or a non-finite origin, hits nothing (the non-finite
    // cases log an error).
    [[nodiscard]] bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                               uint32_t layerMask, RaycastHit& hit);

    void setGravity(const glm::vec3& gravity);
    [[nodiscard]] glm::vec3 gravity() const;

    // Whether colliders on the two layers (0..31) touch; every pair does unless set otherwise.
    void setLayerCollision(int layerA, int layerB, bool collide);
    [[nodiscard]] bool layersCollide(int layerA, int layerB) const;

    // Brings every collider and body up to date with its component and transform now.
    void SyncTransforms();

    [[nodiscard]] int64_t stepCount() const;     // fixed steps run so far
    [[nodiscard]] size_t colliderCount() const;  // colliders in the world
    [[nodiscard]] size_t bodyCount() const;      // rigid bodies in the world

private:
    friend struct detail::PhysicsAccess;
    std::unique_ptr<detail::PhysicsImpl> impl_;
};

}  // namespace engine
