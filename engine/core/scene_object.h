#pragma once
// A scene object: name, tag, layer (0..31), active flag, transform, components. Owned by its
// engine; hold a Ref<SceneObject> across frames. "Active in the scene" means the object and all
// its ancestors are active.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class Engine;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Engine& engine, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    [[nodiscard]] Engine& engine() const { return engine_; }
    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    [[nodiscard]] int layer() const { return layer_; }
    void setLayer(int layer);

    [[nodiscard]] bool activeSelf() const { return life_.activeSelf; }
    [[nodiscard]] bool activeInScene() const { return life_.activeInScene; }
    // Activation hooks of the subtree run inside the call.
    void SetActive(bool active);

    // True for the objects of a loaded template: never in the scene, only copied.
    [[nodiscard]] bool isTemplate() const { return life_.isTemplate; }
    [[nodiscard]] bool removed() const { return life_.removed; }
    [[nodiscard]] bool removalPending() const { return life_.removalPending; }
    [[nodiscard]] bool keptAlive() const;
    // The state the world drives; see lifecycle.h.
    [[nodiscard]] const ObjectLifecycle& lifecycle() const { return life_; }
    [[nodiscard]] ObjectLifecycle& lifecycle(WorldKey) { return life_; }

    [[nodiscard]] Ref<SceneObject> ref() { return Ref<SceneObject>(shared_from_this()); }
    // "/Root/Child/Grandchild".
    [[nodiscard]] std::string path() const;

    [[nodiscard]] SceneObject* parent() const;
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    [[nodiscard]] std::vector<SceneObject*> children() const;
    [[nodiscard]] SceneObject* child(std::string_view relativePath) const;

    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // The world's to change (attach, removal).
    [[nodiscard]] std::vector<std::shared_ptr<Component>>& components(WorldKey) { return components_; }

    // Adds a component; when the object is active in the scene its Awake and OnEnable run inside
    // the call and its Start in the next frame.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    Component& attach(std::shared_ptr<Component> component);

    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed()) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed()) out.push_back(t);
        return out;
    }
    // On this object or its ancestors, nearest first.
    template <class T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->parent()) {
            if (!includeInactive && !o->activeInScene()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // On this object or its descendants, depth first.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }

    // Depth-first walk of this object and its descendants; skips inactive subtrees unless
    // includeInactive. The visitor returns false to stop.
    bool visit(bool includeInactive, const std::function<bool(const SceneObject&)>& visitor) const;

private:
    Engine& engine_;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    ObjectLifecycle life_;
    std::vector<std::shared_ptr<Component>> components_;
};

// Component lookups forwarded to the object.
template <class T>
T* Component::GetComponent() const {
    return object().GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return object().GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object().GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
