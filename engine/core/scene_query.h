#pragma once
// Finding objects and components in the scene: by name or path, by tag, by component type. The
// scene order is the roots in order, each depth first. Inactive objects are skipped unless asked
// for; the objects of templates are never part of the scene.

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

class TypeRegistry;

namespace query {

// Walks the scene in order; the visitor returns false to stop (and visit returns false then).
bool visit(const World& world, bool includeInactive, const std::function<bool(const SceneObject&)>& visitor);
// "/Root/Child" names a path from a root; anything else is the first object of that name.
[[nodiscard]] SceneObject* find(const World& world, std::string_view nameOrPath, bool includeInactive);
[[nodiscard]] SceneObject* findWithTag(const World& world, std::string_view tag);
[[nodiscard]] std::vector<SceneObject*> findAllWithTag(const World& world, std::string_view tag);
// Components whose registered type is `type` or derives from it, inactive ones too.
[[nodiscard]] std::vector<Component*> findByTypeName(const World& world, const TypeRegistry& types,
                                                     std::string_view type);

template <class T>
[[nodiscard]] T* findFirst(const World& world, bool includeInactive) {
    T* found = nullptr;
    visit(world, includeInactive, [&](const SceneObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
[[nodiscard]] std::vector<T*> findAll(const World& world, bool includeInactive) {
    std::vector<T*> out;
    visit(world, includeInactive, [&](const SceneObject& o) {
        for (T* t : o.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace query
}  // namespace engine
