#pragma once
// The Bullet side of the physics world. Only the physics folder includes this header.
//
// Layout in Bullet:
//   - a solid collider of a body is a child of that body's compound shape;
//   - a static collider, and every trigger (with or without a body), is a collision object of
//     its own that follows its scene object;
//   - a body is a btRigidBody over its compound (empty when it has only triggers).
// Registrations live in slot vectors; components hold their slot index while enabled, and the
// world holds weak handles back to them.
//
// The implementation is split by concept: world.cpp (set-up, settings, stepping, ray casts),
// colliders.cpp, bodies.cpp, joints.cpp, transform_sync.cpp (scene poses in and out) and
// contacts.cpp (contacts that began, and their delivery).

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/pose_watch.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class Engine;
class RigidBody;
class Joint;
class SceneObject;
}  // namespace engine

namespace engine::detail {

inline constexpr uint32_t kNoSlot = UINT32_MAX;

// btCollisionObject::getUserIndex2() says which slot vector getUserIndex() points into.
enum class BulletOwner : int { Collider = 1, Body = 2 };

struct BodyProps {
    float mass = 1.0f;
    bool kinematic = false;
    bool gravity = true;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool operator==(const BodyProps&) const = default;
};

// What a collider's Bullet shape was built from; a difference rebuilds it.
struct ShapeKey {
    ColliderShape shape;
    glm::vec3 scale{1.0f};
    bool trigger = false;
    int layer = 0;
    glm::vec3 offsetPos{0.0f};  // pose relative to the body's object (compound children)
    glm::quat offsetRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const ShapeKey& o) const;
};

struct ColliderRec {
    Ref<Collider> collider;
    bool live = false;
    uint32_t body = kNoSlot;  // the attached body
    uint64_t stamp = 0;       // nonzero while it is (or is about to be) a child of its body's compound
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> own;  // static and trigger colliders
    glm::vec3 placedPos{0.0f};
    glm::quat placedRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool badPoseReported = false;
    PoseWatch watch;  // the object's place as the last sync saw it
    bool awakeForAStep = false;
};

// A solid collider of a body, as its compound knows it: the stamp tells a current entry from one
// whose collider has left since (or left and came back), until the next rebuild drops it.
struct CompoundChild {
    uint32_t slot;
    uint64_t stamp;
};

struct BodyRec {
    Ref<RigidBody> body;
    bool live = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rb;
    // Solid colliders in compound order. Adding or removing one only marks the compound stale; it
    // is rebuilt once before anything reads it (a step, a ray cast, a body call), so setting up
    // or tearing down n colliders costs O(n), not one rebuild each.
    std::vector<CompoundChild> children;
    bool compoundStale = false;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // still in the stale compound
    BodyProps props;
    int layer = 0;
    PoseWatch watch;          // the object's place as the last sync or write-back saw it
    glm::vec3 lastPos{0.0f};  // the object's pose as last written to or read from Bullet
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool badPoseReported = false;
    glm::vec3 velocityBefore{0.0f};  // at the start of the last step, gravity included
};

struct JointRec {
    Ref<Joint> joint;
    bool live = false;
    uint32_t bodyA = kNoSlot;
    uint32_t bodyB = kNoSlot;  // kNoSlot with a constraint: tied to the world
    std::unique_ptr<btTypedConstraint> constraint;
    bool broken = false;  // its connected body went away
};

class PhysicsImpl {
public:
    explicit PhysicsImpl(Engine& engine);
    ~PhysicsImpl();

    void frame();
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask,
                 RaycastHit& hit);
    void syncAll();
    void syncIfStale();

    // Registration, from the components' OnEnable / OnDisable.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);

    // Body calls; each first applies pending field changes of the body.
    btRigidBody* liveBody(const RigidBody& b);
    // The body a collider belongs to: the first registered one on its object or an ancestor.
    [[nodiscard]] RigidBody* bodyFor(const Collider& c) const;
    [[nodiscard]] bool jointConnected(const Joint& j) const;

    void setGravity(const glm::vec3& g);
    [[nodiscard]] glm::vec3 gravity() const { return gravity_; }
    void setLayerCollision(int a, int b, bool collide);
    [[nodiscard]] bool layersCollide(int a, int b) const;

    [[nodiscard]] int64_t stepCount() const { return steps_; }
    [[nodiscard]] size_t colliderCount() const { return liveColliders_; }
    [[nodiscard]] size_t bodyCount() const { return liveBodies_; }

    // Used by the Bullet callbacks.
    [[nodiscard]] uint32_t colliderOf(const btCollisionObject* o, int childIndex) const;
    [[nodiscard]] int layerOf(const btCollisionObject* o) const;
    [[nodiscard]] uint32_t bodyOf(const btCollisionObject* o) const;
    // Two solid sides that the solver never moves (static colliders, kinematic bodies), one on an
    // ancestor of the other's object: such a pair is never tested.
    [[nodiscard]] bool heldPartsOfOneTree(const btCollisionObject* a, const btCollisionObject* b) const;
    [[nodiscard]] const ColliderRec& colliderRec(uint32_t slot) const { return colliders_[slot]; }

    void logError(const std::string& text) const;

private:
    struct Begin {
        uint32_t a, b;
        glm::vec3 pointOnA, pointOnB, normalOnB;
        float distance;
    };

    void loadProjectSettings();
    void stepOnce(float dt);
    void collectBegins(std::vector<Begin>& out);
    void deliver(const Begin& begin);

    void attachCollider(uint32_t slot);  // places a registered collider into Bullet
    void detachCollider(uint32_t slot);  // takes it out of Bullet (stays registered)
    void reattachSubtree(SceneObject& root);
    void rebuildBody(uint32_t slot);
    void markCompoundStale(uint32_t bodySlot);
    void rebuildStaleCompounds();
    [[nodiscard]] bool isCurrentChild(const BodyRec& body, const CompoundChild& child) const;
    void syncBodyProps(uint32_t slot);
    void syncCollider(uint32_t slot);
    void placeCollider(uint32_t slot);
    void wakeForAStep(uint32_t slot);
    void sleepStatics();
    [[nodiscard]] bool allAsleep() const;
    void syncBodyPose(uint32_t slot);
    void writeBackBodies();
    void buildJoints();
    void dropJointsOf(uint32_t bodySlot);
    void forgetPairsOf(uint32_t colliderSlot);
    void wakeBody(uint32_t bodySlot);

    // The object of a solid static collider or of a kinematic body; nullptr for anything else.
    [[nodiscard]] const SceneObject* heldSolidOf(const btCollisionObject* o) const;
    [[nodiscard]] ShapeKey keyFor(const Collider& c, uint32_t body) const;
    [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& key);
    [[nodiscard]] BodyProps propsOf(const RigidBody& b);
    void applyProps(BodyRec& rec);

    template <class Rec>
    static uint32_t takeSlot(std::vector<Rec>& v, std::vector<uint32_t>& free);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<ColliderRec> colliders_;
    std::vector<uint32_t> freeColliders_;
    std::vector<BodyRec> bodies_;
    std::vector<uint32_t> freeBodies_;
    std::vector<JointRec> joints_;
    std::vector<uint32_t> freeJoints_;
    size_t liveColliders_ = 0;
    size_t liveBodies_ = 0;
    std::vector<uint32_t> staleBodies_;
    std::vector<uint32_t> awakeStatics_;  // static and trigger colliders awake for the next step
    uint64_t nextStamp_ = 1;
    // Registered bodies by object, so finding a collider's body does not scan every component.
    std::unordered_map<const SceneObject*, std::vector<uint32_t>> bodiesOn_;

    std::unordered_set<uint64_t> touching_;  // collider slot pairs in contact
    std::array<uint32_t, 32> collides_{};    // bit b of collides_[a]: layers a and b touch
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    double accumulator_ = 0.0;
    int64_t steps_ = 0;
    int64_t syncedFrame_ = -1;
};

template <class Rec>
uint32_t PhysicsImpl::takeSlot(std::vector<Rec>& v, std::vector<uint32_t>& free) {
    if (!free.empty()) {
        const uint32_t s = free.back();
        free.pop_back();
        v[s] = Rec{};
        return s;
    }
    v.emplace_back();
    return uint32_t(v.size() - 1);
}

// The components' way in to the world behind the service's public face.
struct PhysicsAccess {
    static PhysicsImpl& impl(const PhysicsWorld& w) { return *w.impl_; }
};

}  // namespace engine::detail
