#pragma once
// The lifecycle state of scene objects and components, in one place. The world (world.h) is the
// only writer: it activates, enables, starts and removes; objects and components read their
// state through their own accessors (activeInScene(), removed(), enabled(), ...).

#include <cstddef>

namespace engine {

class World;
class SceneObject;
struct TypeInfo;

// Proof of being the world: only World can make one, so a method taking a WorldKey is the
// world's to call (SceneObject::lifecycle, Component::lifecycle, Transform::relink).
class WorldKey {
    friend class World;
    WorldKey() = default;
};

struct ObjectLifecycle {
    bool activeSelf = true;
    bool activeInScene = false;   // active, and every ancestor too
    bool inScene = false;         // adopted by the world (false while staged by the loader)
    bool isTemplate = false;      // an object of a loaded template: never in the scene, only copied
    bool keepAlive = false;       // a root that stays across scene loads
    bool removalPending = false;  // Destroy without delay requested this frame
    bool removed = false;         // handles read empty from here on
};

struct ComponentLifecycle {
    SceneObject* object = nullptr;
    const TypeInfo* type = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool enableCalled = false;  // OnEnable ran and OnDisable has not yet
    bool started = false;
    bool startQueued = false;
    bool removed = false;
    size_t updateSlot = 0;  // index in the world's update order
};

}  // namespace engine
