/*
 * Forwards the public physics calls to a detail::PhysicsImpl owned by the service, which keeps
 * Bullet types out of the public header. Queries, settings and counters pass straight through;
 * only install and frame make a decision of their own.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/engine.h"
#include "engine/physics/detail/physics_impl.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine& engine) : Service(engine), impl_(std::make_unique<detail::PhysicsImpl>(engine)) {}

// Defaulted here because unique_ptr needs the complete PhysicsImpl to delete it, and the header
// only declares that class.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
    // A repeated install finds the existing service, so callers on one engine share one world.
    if (auto* w = engine.service<PhysicsWorld>()) return *w;
    return engine.addService<PhysicsWorld>();
}

void PhysicsWorld::frame(FramePhase phase) {
    if (phase == FramePhase::Physics) impl_->frame();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit) {
    return impl_->raycast(origin, direction, maxDistance, layerMask, hit);
}

void PhysicsWorld::setGravity(const glm::vec3& gravity) { impl_->setGravity(gravity); }
glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
    impl_->setLayerCollision(layerA, layerB, collide);
}
bool PhysicsWorld::layersCollide(int layerA, int layerB) const { return impl_->layersCollide(layerA, layerB); }
void PhysicsWorld::SyncTransforms() { impl_->syncAll(); }
int64_t PhysicsWorld::stepCount() const { return impl_->stepCount(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }

}  // namespace engine
