/*
 * Runs the life of scene objects and their components: creation, copying, activation, the frame
 * passes and removal. Hooks run in the order Awake, OnEnable, Start, updates, OnDisable,
 * OnDestroy, with per-component lifecycle flags keeping them from running twice. `owned_` keeps
 * scene objects alive, `roots_` lists the parentless ones and `updateOrder_` holds raw component
 * pointers. Since hooks may change the world while it is being walked, loops work on copies or
 * indices, and removed items wait in `graveyard_` so that running code does not lose its object.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/engine.h"
#include "engine/core/field_codec.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"

namespace engine {

namespace {
// Game time accumulates frame by frame; a removal due "now" must not slip a frame because of
// rounding in that sum.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

World::World(Engine& engine) : engine_(engine) {}

World::~World() = default;

// --- Lifecycle -------------------------------------------------------------------------------

void World::registerTree(SceneObject& o) {
    o.lifecycle(key_).inScene = true;
    owned_[&o] = o.shared_from_this();
    for (auto& c : o.components()) {
        c->lifecycle(key_).updateSlot = updateOrder_.size();
        updateOrder_.push_back(c.get());
    }
    for (Transform* t : o.transform().children()) registerTree(t->object());
}

void World::enable(Component& c) {
    auto& l = c.lifecycle(key_);
    if (l.enableCalled) return;
    // Set before the hook, so a nested call from OnEnable cannot run it again.
    l.enableCalled = true;
    c.OnEnable();
    // OnEnable may itself have removed the component. `startQueued` stops a component that is
    // disabled and enabled again before its Start from being queued twice.
    if (!l.started && !l.startQueued && !l.removed) {
        l.startQueued = true;
        pendingStart_.push_back(c.weak_from_this());
    }
}

// Pairs with enable(): OnDisable runs only after an OnEnable that has not been undone yet. A
// queued Start stays in the queue and is dropped by runStarts() if the component is still off.
void World::disable(Component& c) {
    auto& l = c.lifecycle(key_);
    if (!l.enableCalled) return;
    l.enableCalled = false;
    c.OnDisable();
}

void World::activateTree(SceneObject& o) {
    if (o.removed()) return;
    o.lifecycle(key_).activeInScene = true;
    // Copies, because hooks may add or remove components and children. The conditions are checked
    // again at each step, since an earlier hook may have switched the object off.
    const auto comps = o.components();
    for (auto& c : comps) {
        auto& l = c->lifecycle(key_);
        if (l.removed || !o.activeInScene()) continue;
        // Awake runs once, even for a disabled component; OnEnable also needs `enabled`.
        if (!l.awoken) {
            l.awoken = true;
            c->Awake();
        }
        if (l.enabled && o.activeInScene() && !l.removed) enable(*c);
    }
    const auto kids = o.transform().children();
    for (Transform* t : kids) {
        SceneObject& k = t->object();
        // A child switched off by itself keeps its whole subtree inactive, and one that a hook has
        // already activated is not visited again.
        if (o.activeInScene() && k.activeSelf() && !k.activeInScene() && !k.removed()) activateTree(k);
    }
}

void World::deactivateTree(SceneObject& o) {
    if (!o.activeInScene()) return;
    // Cleared before the hooks, so OnDisable already sees the object as inactive.
    o.lifecycle(key_).activeInScene = false;
    const auto comps = o.components();
    for (auto& c : comps) {
        if (!c->removed()) disable(*c);
        // Also stops the scheduled work of components that were disabled; setEnabled() alone
        // leaves that work running.
        engine_.scheduler().stopAll(*c);
    }
    const auto kids = o.transform().children();
    for (Transform* t : kids)
        if (t->object().activeInScene()) deactivateTree(t->object());
}

// Before the object is in the scene this just stores the component, and registerTree() and
// activateTree() do the rest later. On an active object Awake and OnEnable run before it returns,
// while Start waits for runStarts().
Component& World::attach(SceneObject& o, std::shared_ptr<Component> c, const TypeInfo* type) {
    auto& l = c->lifecycle(key_);
    l.object = &o;
    if (type) l.type = type;
    if (!l.type) l.type = engine_.types().find(std::type_index(typeid(*c)));
    Component& ref = *c;
    o.components(key_).push_back(std::move(c));
    if (!o.lifecycle().inScene) return ref;
    l.updateSlot = updateOrder_.size();
    updateOrder_.push_back(&ref);
    if (!o.activeInScene()) return ref;
    l.awoken = true;
    ref.Awake();
    if (l.enabled && o.activeInScene() && !l.removed) enable(ref);
    return ref;
}

void World::setActive(SceneObject& o, bool active) {
    auto& l = o.lifecycle(key_);
    if (l.activeSelf == active || l.removed) return;
    l.activeSelf = active;
    // Objects outside the scene and templates just record the flag; adopt() and Instantiate() read
    // it when they activate.
    if (!l.inScene || l.isTemplate) return;
    // Under an inactive parent the flag changes but no hook runs; activating the parent later
    // picks it up.
    const bool parentActive = !o.parent() || o.parent()->activeInScene();
    if (active && parentActive)
        activateTree(o);
    else if (!active && l.activeInScene)
        deactivateTree(o);
}

void World::setParent(SceneObject& o, SceneObject* parent, bool worldPositionStays) {
    if (parent == o.parent() || o.removed()) return;
    Transform& t = o.transform();
    if (parent && parent->transform().isChildOf(t)) {
        engine_.log().error("SceneObject: cannot parent '" + o.name() + "' under its own descendant");
        return;
    }
    // World values must be read before relink(), since the new parent changes what the local
    // values mean.
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    const glm::vec3 scale = t.lossyScale();
    const bool wasActive = o.activeInScene();
    const bool inScene = o.lifecycle().inScene;

    if (!o.parent() && inScene) std::erase(roots_, &o);
    t.relink(key_, parent ? &parent->transform() : nullptr);
    if (!parent && inScene) roots_.push_back(&o);

    if (worldPositionStays) {
        t.setPosition(pos);
        t.setRotation(rot);
        const glm::vec3 ps = parent ? parent->transform().lossyScale() : glm::vec3(1.0f);
        // Solves scale = parent scale x local scale per axis: for 2 under -4 it gives 2 / 4 x -1 =
        // -0.5. The lower bound avoids a division by zero, and for a zero parent axis sign() makes
        // the result 0.
        t.localScale = scale / glm::max(glm::abs(ps), glm::vec3(1e-12f)) * glm::sign(ps);
    }
    if (!inScene || o.isTemplate()) return;
    // Compared after placement, so Awake and OnEnable see the final position. A move between two
    // active parents runs no hooks.
    const bool nowActive = o.activeSelf() && (!parent || parent->activeInScene());
    if (nowActive && !wasActive)
        activateTree(o);
    else if (!nowActive && wasActive)
        deactivateTree(o);
}

void World::setEnabled(Component& c, bool enabled) {
    auto& l = c.lifecycle(key_);
    if (l.enabled == enabled) return;
    l.enabled = enabled;
    const SceneObject* o = l.object;
    if (!o || !o->lifecycle().inScene || !o->activeInScene() || l.removed) return;
    if (enabled)
        enable(c);
    else
        disable(c);
}

// --- Frame passes ----------------------------------------------------------------------------

void World::runStarts() {
    if (pendingStart_.empty()) return;
    // Taken out first, because Start may enable other components; those join the new queue and
    // wait for the next call.
    auto list = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& w : list) {
        auto c = w.lock();
        if (!c) continue;
        auto& l = c->lifecycle(key_);
        // Cleared even when Start is skipped, so the next enable() can queue the component again.
        l.startQueued = false;
        if (l.started || !c->isActiveAndEnabled()) continue;
        l.started = true;
        c->Start();
    }
}

void World::runUpdates() { runUpdates(false); }

void World::runLateUpdates() { runUpdates(true); }

void World::runUpdates(bool late) {
    // Components added during this pass are appended and have not started, so they wait for the
    // next frame; removed ones leave a hole until the end of the frame.
    for (size_t i = 0; i < updateOrder_.size(); ++i) {
        Component* c = updateOrder_[i];
        if (!c) continue;
        const auto& l = c->lifecycle();
        if (!l.started || !l.enabled || !l.object->activeInScene()) continue;
        if (late)
            c->LateUpdate();
        else
            c->Update();
    }
}

// Closes the holes and renumbers the slots: in [A, null, B], B moves from slot 2 to 1. It must not
// run during an update pass, where the shift would make the loop skip a component.
void World::compactUpdateOrder() {
    if (!updateOrderHasHoles_) return;
    std::erase(updateOrder_, nullptr);
    for (size_t i = 0; i < updateOrder_.size(); ++i) updateOrder_[i]->lifecycle(key_).updateSlot = i;
    updateOrderHasHoles_ = false;
}

void World::endFrame() {
    compactUpdateOrder();
    graveyard_.clear();
}

// --- Objects ---------------------------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto o = std::make_shared<SceneObject>(engine_, std::move(name));
    SceneObject& ref = *o;
    owned_[o.get()] = o;
    ref.lifecycle(key_).inScene = true;
    if (parent) {
        ref.transform().relink(key_, &parent->transform());
        if (parent->activeInScene()) activateTree(ref);
    } else {
        roots_.push_back(&ref);
        activateTree(ref);
    }
    return ref;
}

// Copies structure, component types and flags, but no component fields and no hooks. The map pairs
// originals with copies for copyFields(). Parent and child links are raw pointers, so `made` holds
// a reference to each copy.
std::shared_ptr<SceneObject> World::copyTree(const SceneObject& src, CloneMap& map,
                                             std::vector<std::shared_ptr<SceneObject>>* made) {
    auto o = std::make_shared<SceneObject>(engine_, src.name());
    if (made) made->push_back(o);
    o->setTag(src.tag());
    o->setLayer(src.layer());
    o->lifecycle(key_).activeSelf = src.activeSelf();
    o->transform().localPosition = src.transform().localPosition;
    o->transform().localRotation = src.transform().localRotation;
    o->transform().localScale = src.transform().localScale;
    map.objects[&src] = o;
    for (const auto& c : src.components()) {
        if (c->removed()) continue;
        const TypeInfo* type = c->typeInfo();
        if (!type || !type->create) {
            engine_.log().error("Instantiate: component " + c->typeName() + " of '" + src.path() +
                                "' cannot be copied");
            // Leaves no entry in the map, so copyFields() can rely on each copy having a type.
            continue;
        }
        auto copy = type->create();
        auto& l = copy->lifecycle(key_);
        l.type = type;
        l.enabled = c->enabled();
        l.object = o.get();
        map.components[c.get()] = copy;
        o->components(key_).push_back(std::move(copy));
    }
    for (Transform* t : src.transform().children()) {
        auto child = copyTree(t->object(), map, made);
        child->transform().relink(key_, &o->transform());
    }
    return o;
}

// A separate pass after the whole tree exists, so a field that refers to an object later in the
// tree can already be mapped to its copy.
void World::copyFields(const CloneMap& map) {
    for (const auto& [src, dst] : map.components) {
        const TypeInfo* type = dst->typeInfo();
        for (const auto& f : type->fields) f.info.copy(f.castConst(*src), f.cast(*dst), map);
    }
}

SceneObject& World::Instantiate(const SceneObject& original, SceneObject* parent, const glm::vec3* position,
                                const glm::quat* rotation) {
    CloneMap map;
    std::vector<std::shared_ptr<SceneObject>> made;  // holds the copies until the world owns them
    auto root = copyTree(original, map, &made);
    copyFields(map);
    // A template's fields that name the scene ("scene:/Path") are read against the scene now.
    engine_.loader().bindToScene(original, map);
    SceneObject& ref = *root;
    if (parent)
        ref.transform().relink(key_, &parent->transform());
    else
        roots_.push_back(&ref);
    // Place the copy before its hooks run, so Awake sees where it stands.
    if (position) ref.transform().setPosition(*position);
    if (rotation) ref.transform().setRotation(*rotation);
    registerTree(ref);
    if (ref.activeSelf() && (!parent || parent->activeInScene())) activateTree(ref);
    return ref;
}

SceneObject& World::stage(std::string name, StagedObjects& staged) {
    staged.all.push_back(std::make_shared<SceneObject>(engine_, std::move(name)));
    return *staged.all.back();
}

SceneObject& World::stageCopy(const SceneObject& original, StagedObjects& staged) {
    CloneMap map;
    return stageCopy(original, staged, map);
}

// The copy stays outside the scene, owned by `staged.all`. It is not added to `staged.roots`, the
// list that adopt() reads.
SceneObject& World::stageCopy(const SceneObject& original, StagedObjects& staged, CloneMap& map) {
    auto root = copyTree(original, map, &staged.all);
    copyFields(map);
    return *root;
}

void World::markTemplate(SceneObject& root) {
    root.lifecycle(key_).isTemplate = true;
    for (Transform* t : root.transform().children()) markTemplate(t->object());
}

// Registers all the roots before activating the first, so an Awake can reach objects of later
// roots. The second loop checks for removal because an earlier root's hooks may have removed a
// later one.
void World::adopt(const StagedObjects& staged) {
    for (const auto& r : staged.roots) {
        roots_.push_back(r.get());
        registerTree(*r);
    }
    for (const auto& r : staged.roots)
        if (r->activeSelf() && !r->removed()) activateTree(*r);
}

void World::Destroy(SceneObject& object, float delay) {
    if (object.removed() || object.isTemplate()) return;
    if (delay <= 0.0f) object.lifecycle(key_).removalPending = true;
    // A delay counts from the game time of this frame: 0.5 s at time 10 is due at 10.5. Repeated
    // calls add entries; the earliest takes effect and the others are dropped once the object is
    // removed.
    removals_.push_back(PendingRemoval{object.weak_from_this(), engine_.time().time + std::max(0.0f, delay)});
}

void World::Destroy(Component& component) {
    // A component goes at the end of the frame, like an object.
    if (component.removed()) return;
    componentRemovals_.push_back(component.weak_from_this());
}

// Hooks run before this returns, but inside a frame the memory is held until endFrame().
void World::DestroyImmediate(SceneObject& object) {
    if (object.removed() || object.isTemplate()) return;
    removeNow(object);
}

// Marks the topmost ancestor, because unloadScene() looks at roots alone; the whole tree is
// therefore kept.
void World::KeepAlive(SceneObject& object) {
    SceneObject* r = &object;
    while (r->parent()) r = r->parent();
    r->lifecycle(key_).keepAlive = true;
}

void World::processRemovals() {
    if (!componentRemovals_.empty()) {
        // OnDestroy may queue more: a component waits for the next call, while an object queued
        // here is still handled below.
        auto list = std::move(componentRemovals_);
        componentRemovals_.clear();
        for (auto& w : list)
            if (auto c = w.lock(); c && !c->removed()) removeComponentNow(*c);
    }
    if (removals_.empty()) return;
    const double now = engine_.time().time;
    // Collected first and removed afterwards, because hooks may call Destroy() and add to
    // `removals_` while erase_if is walking it.
    std::vector<std::shared_ptr<SceneObject>> due;
    std::erase_if(removals_, [&](PendingRemoval& r) {
        auto o = r.object.lock();
        if (!o || o->removed()) return true;
        // With a due time of 0.5, a summed time of 0.4999999 counts as reached.
        if (now + kTimeEpsilon >= r.dueAt) {
            due.push_back(std::move(o));
            return true;
        }
        return false;
    });
    for (auto& o : due)
        if (!o->removed()) removeNow(*o);
}

// Leaves a null instead of erasing, so the indices of a running pass stay valid. The pointer check
// skips a component whose stored slot is not its own.
void World::vacateSlot(Component& c) {
    const size_t slot = c.lifecycle().updateSlot;
    if (slot < updateOrder_.size() && updateOrder_[slot] == &c) {
        updateOrder_[slot] = nullptr;
        updateOrderHasHoles_ = true;
    }
}

void World::removeComponentNow(Component& c) {
    if (c.removed()) return;
    // Keeps the component alive past its erasure from the object's list, and the graveyard then
    // holds it for callers still on the stack.
    auto keep = c.shared_from_this();
    SceneObject& o = c.object();
    if (o.activeInScene()) disable(c);
    // OnDestroy is skipped for a component that never had its Awake.
    if (c.lifecycle().awoken) c.OnDestroy();
    c.lifecycle(key_).removed = true;
    engine_.scheduler().forget(c);
    if (o.lifecycle().inScene) vacateSlot(c);
    std::erase(o.components(key_), keep);
    graveyard_.push_back(keep);
}

void World::removeNow(SceneObject& o) {
    if (o.removed()) return;
    auto keep = o.shared_from_this();
    // OnDisable thus runs through the whole subtree before the first OnDestroy.
    if (o.activeInScene()) deactivateTree(o);
    // OnDestroy of the whole subtree, parents before children, then the bookkeeping.
    std::vector<SceneObject*> subtree;
    for (std::vector<SceneObject*> stack{&o}; !stack.empty();) {
        SceneObject* x = stack.back();
        stack.pop_back();
        subtree.push_back(x);
        const auto& kids = x->transform().children();
        // Pushed in reverse so the first child is popped first: for children A and B, with A1
        // under A, the order is o, A, A1, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
    }
    for (SceneObject* x : subtree) x->lifecycle(key_).removed = true;  // handles read empty from here on
    for (SceneObject* x : subtree) {
        const auto comps = x->components();
        for (auto& c : comps)
            if (c->lifecycle().awoken && !c->removed()) c->OnDestroy();
    }
    for (SceneObject* x : subtree) {
        const bool inScene = x->lifecycle().inScene;
        // Component flags are set after every OnDestroy has run, since the loop above skips
        // components already marked removed.
        for (auto& c : x->components()) {
            c->lifecycle(key_).removed = true;
            engine_.scheduler().forget(*c);
            if (inScene) vacateSlot(*c);
        }
        if (auto it = owned_.find(x); it != owned_.end()) {
            // Ownership moves to the graveyard before the map entry goes, so the raw pointers in
            // `subtree` stay valid.
            graveyard_.push_back(it->second);
            owned_.erase(it);
        }
    }
    // Only the top is unlinked; inside the removed subtree the parent and child links remain.
    if (o.parent())
        o.transform().relink(key_, nullptr);
    else
        std::erase(roots_, &o);
    if (!engine_.inFrame()) {
        // Outside a frame nothing can be running on the removed objects any more.
        compactUpdateOrder();
        graveyard_.clear();
    }
}

void World::unloadScene() {
    // A copy, because removeNow() erases from `roots_`.
    const auto roots = roots_;
    for (SceneObject* r : roots)
        if (!r->removed() && !r->lifecycle().keepAlive) removeNow(*r);
    // Delayed removals of kept-alive objects stay due; those of the unloaded objects are void.
    std::erase_if(removals_, [](const PendingRemoval& p) {
        auto o = p.object.lock();
        return !o || o->removed();
    });
    compactUpdateOrder();
}

// Unlike unloadScene(), this also removes the trees marked by KeepAlive().
void World::clear() {
    const auto roots = roots_;
    for (SceneObject* r : roots)
        if (!r->removed()) removeNow(*r);
    graveyard_.clear();
}

}  // namespace engine
