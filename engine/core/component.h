#pragma once
// Components: behaviour attached to a scene object, driven by the engine through its hooks.
//
// Hooks (all optional): Awake once when the object is first active in the scene; OnEnable and
// OnDisable each time the component becomes enabled-and-active and the reverse; Start once, in the
// first frame in which it is enabled and active, before any Update of that frame; Update and
// LateUpdate every frame while enabled and active; OnTriggerEnter and OnCollisionEnter after the
// physics step in which a contact begins; OnDestroy when the object is removed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/lifecycle.h"
#include "engine/core/routine.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;
class Scheduler;
template <class C>
class TypeBuilder;  // what a component type's static `describe` fills in (type_registry.h)

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    [[nodiscard]] SceneObject& object() const { return *life_.object; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Engine& engine() const;
    // The registered type (name, fields, operations), or nullptr for an unregistered type.
    [[nodiscard]] const TypeInfo* typeInfo() const { return life_.type; }
    [[nodiscard]] std::string typeName() const;

    [[nodiscard]] bool enabled() const { return life_.enabled; }
    // OnEnable or OnDisable run inside the call when the object is active in the scene.
    void setEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;
    [[nodiscard]] bool removed() const { return life_.removed; }
    // The state the world drives; see lifecycle.h.
    [[nodiscard]] const ComponentLifecycle& lifecycle() const { return life_; }
    [[nodiscard]] ComponentLifecycle& lifecycle(WorldKey) { return life_; }

    // Timed routines; they end when the object is removed or deactivated, not when disabled.
    RoutineRef StartRoutine(Routine routine);
    void StopRoutine(const RoutineRef& routine);
    void StopAllRoutines();

    // Scheduled calls of a registered operation by name, after `delay` seconds of game time.
    void Invoke(std::string_view operation, float delay);
    [[nodiscard]] bool IsInvoking(std::string_view operation) const;
    [[nodiscard]] bool IsInvoking() const;
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    // Calls a registered operation now (animation events, runner `call`); false when unknown.
    bool CallOperation(std::string_view operation, std::string_view argument = {});

    template <class T>
    [[nodiscard]] Ref<T> ref() {
        return Ref<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
    }

    // Lookups on this component's object.
    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;

    void LogInfo(std::string_view text) const;
    void LogError(std::string_view text) const;

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class Scheduler;  // keeps the component's routines

    ComponentLifecycle life_;
    std::vector<detail::RoutineId> routines_;  // may hold ended ones, dropped as it fills
};

}  // namespace engine
