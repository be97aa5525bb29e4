#pragma once
// The world of scene objects and their lifecycle. It owns every object of the scene (and each
// object its components), keeps the roots in scene order and the components in creation order,
// and is the one place that activates, enables, starts, updates and removes them. Everything
// else holds a Ref. A removed object reads removed at once; its memory is kept until the end of
// the frame, so code still running on it stays valid.
//
// Objects may also be staged: made outside the scene (by the loader, for a file that is checked
// whole before any of it enters), then adopted into the scene or simply dropped.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/lifecycle.h"

namespace engine {

class Engine;
class SceneObject;
class Component;
struct CloneMap;
struct TypeInfo;

// Objects made outside the scene (by the loader): the roots in file order, and every object made,
// which keeps the hierarchy alive until the world adopts the roots or the whole is dropped.
struct StagedObjects {
    std::vector<std::shared_ptr<SceneObject>> roots;
    std::vector<std::shared_ptr<SceneObject>> all;
};

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Objects in the scene --------------------------------------------------------------
    // A new empty object, active, at the origin, under `parent` (or a root).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A copy of an object or template with its components and designer values, placed before its
    // hooks run; references inside the copied hierarchy point to the copies. Awake and OnEnable
    // run inside the call.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, const glm::vec3* position,
                             const glm::quat* rotation);
    // Removes the object and its children at the end of this frame, or after `delay` seconds.
    void Destroy(SceneObject& object, float delay = 0.0f);
    void Destroy(Component& component);
    // Removes at once.
    void DestroyImmediate(SceneObject& object);
    // Keeps the object (its root) alive across scene loads.
    void KeepAlive(SceneObject& object);

    // --- Staged objects (the loader) --------------------------------------------------------
    // A new object outside the scene, added to `staged.all` (which holds it).
    SceneObject& stage(std::string name, StagedObjects& staged);
    // A staged copy of `original` with its components and values (references inside it point to
    // the copies); every object made is added to `staged.all`.
    SceneObject& stageCopy(const SceneObject& original, StagedObjects& staged);
    // The same, telling which copy is of which original in `map`.
    SceneObject& stageCopy(const SceneObject& original, StagedObjects& staged, CloneMap& map);
    // Marks a staged hierarchy as a template: never in the scene, only copied.
    void markTemplate(SceneObject& root);
    // Adds the staged roots to the scene, in order, and runs their activation hooks; the world
    // owns their objects from then on.
    void adopt(const StagedObjects& staged);
    // Removes every root not kept alive across scene loads (running their hooks); delayed
    // removals of the objects that stay remain due.
    void unloadScene();
    // Removes every object (the end of a session).
    void clear();

    // --- State changes that SceneObject and Component forward here ----------------------------
    void setActive(SceneObject& object, bool active);
    void setParent(SceneObject& object, SceneObject* parent, bool worldPositionStays);
    void setEnabled(Component& component, bool enabled);
    // `type` defaults to the registered type of the component's class.
    Component& attach(SceneObject& object, std::shared_ptr<Component> component, const TypeInfo* type = nullptr);

    // --- The frame's passes (Engine::step) ------------------------------------------------------
    void runStarts();
    void runUpdates();
    void runLateUpdates();
    // Due removals: components, then objects whose time has come.
    void processRemovals();
    // Drops the holes of removed components and the memory of removed objects.
    void endFrame();

    // --- Reading ----------------------------------------------------------------------------
    [[nodiscard]] const std::vector<SceneObject*>& roots() const { return roots_; }
    // Objects in the scene (not templates, not staged).
    [[nodiscard]] size_t objectCount() const { return owned_.size(); }
    [[nodiscard]] Engine& engine() const { return engine_; }

private:
    struct PendingRemoval {
        std::weak_ptr<SceneObject> object;
        double dueAt;
    };

    void registerTree(SceneObject& o);
    void activateTree(SceneObject& o);
    void deactivateTree(SceneObject& o);
    void enable(Component& c);
    void disable(Component& c);
    void removeNow(SceneObject& o);
    void removeComponentNow(Component& c);
    void vacateSlot(Component& c);
    void compactUpdateOrder();
    void runUpdates(bool late);
    std::shared_ptr<SceneObject> copyTree(const SceneObject& src, CloneMap& map,
                                          std::vector<std::shared_ptr<SceneObject>>* made);
    static void copyFields(const CloneMap& map);

    Engine& engine_;
    WorldKey key_;
    std::unordered_map<const SceneObject*, std::shared_ptr<SceneObject>> owned_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> updateOrder_;
    bool updateOrderHasHoles_ = false;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    std::vector<PendingRemoval> removals_;
    std::vector<std::weak_ptr<Component>> componentRemovals_;
    std::vector<std::shared_ptr<void>> graveyard_;  // removed objects stay valid until frame end
};

}  // namespace engine
