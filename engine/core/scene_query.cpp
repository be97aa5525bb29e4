/*
 * Searches the scene afresh on each call, with no index or cache. Name, tag and type searches
 * share one walk, visit, which a false from the visitor ends across all roots. Single-result
 * searches capture the first match and stop there, while collecting ones return true throughout. A
 * path lookup skips the walk and starts from the roots.
 */
#include "engine/core/scene_query.h"

#include "engine/core/type_registry.h"

namespace engine::query {

bool visit(const World& world, bool includeInactive, const std::function<bool(const SceneObject&)>& visitor) {
    const auto roots = world.roots();  // a visitor may change the scene
    for (SceneObject* r : roots)
        if (!r->visit(includeInactive, visitor)) return false;
    return true;
}

SceneObject* find(const World& world, std::string_view nameOrPath, bool includeInactive) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        std::string_view rest = nameOrPath.substr(1);
        const size_t slash = rest.find('/');
        // For "/Ship/Gun" the slash is at 4, giving root "Ship" and child path "Gun"; for "/Ship"
        // it is npos, and substr takes the whole rest.
        const std::string_view rootName = rest.substr(0, slash);
        for (SceneObject* r : world.roots()) {
            if (r->name() != rootName) continue;
            if (!includeInactive && !r->activeInScene()) continue;
            SceneObject* o = slash == std::string_view::npos ? r : r->child(rest.substr(slash + 1));
            // A miss under one root goes on to the next of the same name. An active root can still
            // lead to an inactive child, hence the second check.
            if (o && (includeInactive || o->activeInScene())) return o;
        }
        return nullptr;
    }
    SceneObject* found = nullptr;
    visit(world, includeInactive, [&](const SceneObject& o) {
        if (o.name() == nameOrPath) found = const_cast<SceneObject*>(&o);
        return found == nullptr;
    });
    return found;
}

SceneObject* findWithTag(const World& world, std::string_view tag) {
    SceneObject* found = nullptr;
    visit(world, false, [&](const SceneObject& o) {
        if (o.tag() == tag) found = const_cast<SceneObject*>(&o);
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> findAllWithTag(const World& world, std::string_view tag) {
    std::vector<SceneObject*> out;
    visit(world, false, [&](const SceneObject& o) {
        if (o.tag() == tag) out.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    return out;
}

std::vector<Component*> findByTypeName(const World& world, const TypeRegistry& types, std::string_view type) {
    std::vector<Component*> out;
    const TypeInfo* info = types.find(type);
    // A type name the registry doesn't know gives an empty list, with no error.
    if (!info) return out;
    visit(world, true, [&](const SceneObject& o) {
        for (const auto& c : o.components())
            if (!c->removed() && c->typeInfo() && c->typeInfo()->is(*info)) out.push_back(c.get());
        return true;
    });
    return out;
}

}  // namespace engine::query
