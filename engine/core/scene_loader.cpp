// Scene and template files: JSON documents of objects with name, tag, layer, active flag,
// transform, components (with their designer values by field name) and children. An object may
// instance a template ("template": "Name") with overrides. A file is checked whole before any
// object of it enters the scene: an unknown type, field, value type or reference refuses it with a
// message naming the file, the object path and the field.
//
//   {"objects": [ {"name": "Player", "tag": "Player", "layer": "Player",
//                  "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//                  "components": [ {"type": "Spinner", "speed": 2, "target": "/Goal"} ],
//                  "children": [ ... ] },
//                { "template": "Enemy", "name": "Enemy 2", "position": [3, 0, 0],
//                  "set": { "": {"Enemy": {"health": 50}}, "Hands/Wand": {"Wand": {"power": 2}} } } ]}
//   A template file holds one object: {"object": { ... }}.
//
// A child entry may name where below its parent it goes ("parent": "Obstacles": a child of the
// template instance's own "Obstacles"). A template refers to objects outside itself as
// "scene:/Path": such fields are read where a scene file instances the template (a template
// instanced inside another template hands them on), or against the active scene when the template
// is instantiated at run time. In a scene file "scene:/Path" is the same as "/Path".

#include "engine/core/scene_loader.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/json_document.h"
#include "engine/core/type_registry.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

const std::set<std::string, std::less<>>& objectKeys() {
    static const std::set<std::string, std::less<>> keys{"name",     "tag",     "layer",      "active",   "position",
                                                         "rotation", "scale",   "components", "children", "template",
                                                         "set",      "comment", "parent"};
    return keys;
}

constexpr std::string_view kScenePrefix = "scene:";

// True when a field value holds a reference to the scene ("scene:/Path"), at any depth.
bool namesScene(const nlohmann::json& j) {
    if (j.is_string()) return j.get_ref<const std::string&>().starts_with(kScenePrefix);
    if (j.is_array() || j.is_object())
        for (const auto& e : j)
            if (namesScene(e)) return true;
    return false;
}

using LocalResolve = std::function<std::shared_ptr<SceneObject>(std::string_view, std::string&)>;

// A template's name is its file below templates/, without ".json": folder and file names joined
// by '/', none of them empty, "." or "..", so a scene file cannot reach a file outside the folder.
bool isTemplateName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Levels of the hierarchy below and including `o`.
int heightOf(const SceneObject& o) {
    int below = 0;
    for (SceneObject* c : o.children()) below = std::max(below, heightOf(*c));
    return below + 1;
}

}  // namespace

// The scene fields of one template: each is read again wherever the template is instanced, with
// the template's own references ("/Root/Child", "@Name") resolved through `local`.
struct SceneLoader::SceneBindings {
    struct Binding {
        std::shared_ptr<Component> component;
        nlohmann::json values;  // {"field": value, ...}
        LocalResolve local;
    };
    std::deque<Binding> list;  // a deque: pending reads point at its values

    // The same bindings on the copy that `map` made of the template.
    void carry(const SceneBindings& from, const std::shared_ptr<const CloneMap>& map) {
        for (const auto& b : from.list) {
            auto c = map->components.find(b.component.get());
            if (c == map->components.end()) continue;
            LocalResolve inner = b.local;
            list.push_back({c->second, b.values, [inner, map](std::string_view path, std::string& err) {
                                auto o = inner(path, err);
                                if (!o) return o;
                                auto it = map->objects.find(o.get());
                                return it != map->objects.end() ? it->second : o;  // "@Name" stays
                            }});
        }
    }
};

struct SceneLoader::BuildContext {
    std::string source;
    // The file's objects: only these are discarded when the file is refused.
    StagedObjects staged;
    // Field values to read once every object of the file exists (references may point forward).
    struct PendingFields {
        std::shared_ptr<Component> component;
        const nlohmann::json* values;
        std::string objectPath;  // empty: the component's own path once the file is built
        LocalResolve local;      // set for the scene fields of a template instance
    };
    std::vector<PendingFields> fields;
    SceneBindings* deferred = nullptr;  // a template file: its scene fields wait here
    SceneBindings carried;              // scene fields of the template instances in this file
    std::string error;
    bool fail(const std::string& objectPath, const std::string& what) {
        if (error.empty()) error = source + ": " + (objectPath.empty() ? "/" : objectPath) + ": " + what;
        return false;
    }
};

SceneLoader::SceneLoader(Engine& engine) : engine_(engine) {}

SceneLoader::~SceneLoader() = default;

SceneObject* SceneLoader::buildObject(const nlohmann::json& j, SceneObject* parent, const std::string& entryParentPath,
                                      int depth, BuildContext& ctx) {
    std::string parentPath = entryParentPath;
    const auto tooDeep = [&] {
        return ctx.fail(parentPath,
                        "children: objects nested deeper than " + std::to_string(kMaxSceneDepth) + " levels");
    };
    if (depth > kMaxSceneDepth) return tooDeep(), nullptr;
    if (!j.is_object()) return ctx.fail(parentPath, "an object entry must be a JSON object"), nullptr;
    std::string name;
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) return ctx.fail(parentPath, "name: expected a string"), nullptr;
        name = it->get<std::string>();
    }
    if (auto it = j.find("parent"); it != j.end()) {
        if (!parent)
            return ctx.fail(parentPath, "parent: only a child entry can name a place below its parent"), nullptr;
        if (!it->is_string()) return ctx.fail(parentPath, "parent: expected a child path"), nullptr;
        SceneObject* below = parent->child(it->get<std::string>());
        if (!below) return ctx.fail(parentPath + "/" + it->get<std::string>(), "parent: no such child"), nullptr;
        parent = below;
        parentPath += "/" + it->get<std::string>();
    }
    const std::string path = parentPath + "/" + (name.empty() ? std::string("?") : name);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!objectKeys().contains(it.key())) return ctx.fail(path, "unknown key '" + it.key() + "'"), nullptr;

    World& world = engine_.world();
    const TypeRegistry& types = engine_.types();
    SceneObject* o = nullptr;
    if (auto it = j.find("template"); it != j.end()) {
        if (!it->is_string()) return ctx.fail(path, "template: expected a template name"), nullptr;
        std::string err;
        auto tpl = templateShared(it->get<std::string>(), err);
        if (!tpl) return ctx.fail(path, "template: " + err), nullptr;
        if (depth - 1 + heightOf(*tpl) > kMaxSceneDepth) return tooDeep(), nullptr;
        auto map = std::make_shared<CloneMap>();
        o = &world.stageCopy(*tpl, ctx.staged, *map);
        if (auto b = sceneBindings_.find(tpl.get()); b != sceneBindings_.end()) {
            const size_t first = ctx.carried.list.size();
            ctx.carried.carry(*b->second, map);
            for (size_t i = first; i < ctx.carried.list.size(); ++i) {
                const auto& c = ctx.carried.list[i];
                ctx.fields.push_back({c.component, &c.values, {}, c.local});
            }
        }
        if (name.empty()) name = tpl->name();
        o->setName(name);
    } else {
        if (name.empty()) return ctx.fail(path, "name: every object needs a name"), nullptr;
        o = &world.stage(name, ctx.staged);
    }
    const std::string objPath = parentPath + "/" + name;
    if (parent) o->SetParent(parent, false);

    std::string err;
    FieldContext none;
    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) return ctx.fail(objPath, "tag: expected a string"), nullptr;
        o->setTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        int layer = -1;
        if (it->is_string())
            layer = engine_.layers().index(it->get<std::string>());
        else if (it->is_number_unsigned() && it->get<uint64_t>() < LayerTable::kCount)
            layer = static_cast<int>(it->get<uint64_t>());
        if (layer < 0 || layer >= LayerTable::kCount)
            return ctx.fail(objPath, "layer: unknown layer " + it->dump()), nullptr;
        o->setLayer(layer);
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) return ctx.fail(objPath, "active: expected a bool"), nullptr;
        o->SetActive(it->get<bool>());
    }
    Transform& t = o->transform();
    auto vec3 = [&](const char* key, glm::vec3& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!FieldCodec<glm::vec3>::read(*it, out, none, err)) return ctx.fail(objPath, std::string(key) + ": " + err);
        return true;
    };
    glm::vec3 euler = t.localEulerAngles();
    const bool hasRotation = j.contains("rotation");
    if (!vec3("position", t.localPosition) || !vec3("rotation", euler) || !vec3("scale", t.localScale)) return nullptr;
    if (hasRotation) t.localRotation = Transform::fromEuler(euler);

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) return ctx.fail(objPath, "components: expected an array"), nullptr;
        for (const auto& cj : *it) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                return ctx.fail(objPath, "components: each entry needs a \"type\""), nullptr;
            const auto typeName = cj["type"].get<std::string>();
            const TypeInfo* type = types.find(typeName);
            if (!type) return ctx.fail(objPath, "unknown component type '" + typeName + "'"), nullptr;
            if (!type->create) return ctx.fail(objPath, "component type '" + typeName + "' cannot be created"), nullptr;
            auto c = type->create();
            if (auto e = cj.find("enabled"); e != cj.end()) {
                if (!e->is_boolean()) return ctx.fail(objPath, typeName + ".enabled: expected a bool"), nullptr;
                c->setEnabled(e->get<bool>());
            }
            world.attach(*o, c, type);
            ctx.fields.push_back({c, &cj, objPath, {}});
        }
    }
    if (auto it = j.find("set"); it != j.end()) {
        if (!it->is_object()) return ctx.fail(objPath, "set: expected an object of child paths"), nullptr;
        for (auto s = it->begin(); s != it->end(); ++s) {
            SceneObject* target = s.key().empty() ? o : o->child(s.key());
            const std::string targetPath = s.key().empty() ? objPath : objPath + "/" + s.key();
            if (!target) return ctx.fail(targetPath, "set: no such child in the template"), nullptr;
            if (!s.value().is_object())
                return ctx.fail(targetPath, "set: expected an object of component types"), nullptr;
            for (auto tj = s.value().begin(); tj != s.value().end(); ++tj) {
                const TypeInfo* type = types.find(tj.key());
                std::shared_ptr<Component> c;
                for (auto& existing : target->components())
                    if (type && existing->typeInfo() && existing->typeInfo()->is(*type)) c = existing;
                if (!c) return ctx.fail(targetPath, "set: no component '" + tj.key() + "' to override"), nullptr;
                ctx.fields.push_back({c, &tj.value(), targetPath, {}});
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) return ctx.fail(objPath, "children: expected an array"), nullptr;
        for (const auto& child : *it)
            if (!buildObject(child, o, objPath, depth + 1, ctx)) return nullptr;
    }
    return o;
}

StagedObjects SceneLoader::build(const nlohmann::json& doc, std::string_view source, std::string& error) {
    return build(doc, source, error, nullptr);
}

StagedObjects SceneLoader::build(const nlohmann::json& doc, std::string_view source, std::string& error,
                                 SceneBindings* deferred) {
    BuildContext ctx;
    ctx.source = std::string(source);
    ctx.deferred = deferred;
    error.clear();
    const nlohmann::json* list = nullptr;
    nlohmann::json single;
    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array()) {
        list = &doc["objects"];
    } else if (doc.is_object() && doc.contains("object")) {
        single = nlohmann::json::array({doc["object"]});
        list = &single;
    } else {
        error = ctx.source + ": expected {\"objects\": [...]} or {\"object\": {...}}";
        return {};
    }
    for (const auto& j : *list) {
        SceneObject* o = buildObject(j, nullptr, "", 1, ctx);
        if (!o) break;
        ctx.staged.roots.push_back(o->shared_from_this());
    }
    if (ctx.error.empty()) {
        // References resolve within the file: "/Root/Child", or a template by "@Name". The resolver
        // holds the roots itself, since a template's scene fields keep it.
        const LocalResolve inFile = [this, roots = ctx.staged.roots](std::string_view path,
                                                                     std::string& err) -> std::shared_ptr<SceneObject> {
            if (!path.empty() && path.front() == '@') return templateShared(path.substr(1), err);
            if (path.empty() || path.front() != '/') {
                err = "reference '" + std::string(path) + "' must start with '/', '@' or 'scene:/'";
                return nullptr;
            }
            std::string_view rest = path.substr(1);
            const size_t slash = rest.find('/');
            for (auto& r : roots) {
                if (r->name() != rest.substr(0, slash)) continue;
                SceneObject* o = slash == std::string_view::npos ? r.get() : r->child(rest.substr(slash + 1));
                if (o) return o->shared_from_this();
            }
            err = "dangling reference '" + std::string(path) + "'";
            return nullptr;
        };
        for (auto& p : ctx.fields) {
            const TypeInfo* type = p.component->typeInfo();
            const std::string objectPath = p.objectPath.empty() ? p.component->object().path() : p.objectPath;
            FieldContext fc;
            fc.pathOf = [](const SceneObject& o) { return o.path(); };
            fc.types = &engine_.types();
            // In a scene file "scene:/Path" is a path of this very file.
            fc.resolve = [&](std::string_view path, std::string& err) {
                if (path.starts_with(kScenePrefix)) return inFile(path.substr(kScenePrefix.size()), err);
                return p.local ? p.local(path, err) : inFile(path, err);
            };
            for (auto it = p.values->begin(); it != p.values->end(); ++it) {
                if (it.key() == "type" || it.key() == "enabled") continue;
                const ComponentField* f = type->field(it.key());
                if (!f) {
                    ctx.fail(objectPath, type->name + "." + it.key() + ": unknown field");
                    break;
                }
                if (ctx.deferred && namesScene(it.value())) {
                    ctx.deferred->list.push_back(
                        {p.component, nlohmann::json{{it.key(), it.value()}}, p.local ? p.local : inFile});
                    continue;
                }
                std::string err;
                if (!f->info.read(f->cast(*p.component), it.value(), fc, err)) {
                    ctx.fail(objectPath, type->name + "." + it.key() + ": " + err);
                    break;
                }
            }
            if (!ctx.error.empty()) break;
        }
    }
    if (!ctx.error.empty()) {
        if (deferred) deferred->list.clear();
        // Nothing of the file was in the scene: dropping its staged objects is all it takes.
        error = ctx.error;
        return {};
    }
    return std::move(ctx.staged);
}

std::shared_ptr<SceneObject> SceneLoader::templateShared(std::string_view name, std::string& error) {
    if (auto it = templates_.find(std::string(name)); it != templates_.end()) return it->second.roots.front();
    if (!isTemplateName(name)) {
        error = "'" + std::string(name) +
                "' is not a template name (folder and file names below templates/, joined by '/')";
        return nullptr;
    }
    const fs::path file = engine_.assetPath("templates") / (std::string(name) + ".json");
    std::ifstream in(file);
    if (!in) {
        error = "no template '" + std::string(name) + "' (" + file.string() + ")";
        return nullptr;
    }
    std::string why;
    const std::optional<nlohmann::json> doc = parseJsonDocument(in, why);
    if (!doc) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    // Templates may instance other templates; a cycle would recurse forever.
    if (loading_.contains(name)) {
        error = "template '" + std::string(name) + "' includes itself";
        return nullptr;
    }
    loading_.insert(std::string(name));
    std::string err;
    auto bindings = std::make_shared<SceneBindings>();
    StagedObjects built = build(*doc, file.string(), err, bindings.get());
    loading_.erase(loading_.find(name));
    if (!err.empty() || built.roots.size() != 1) {
        error = err.empty() ? file.string() + ": a template holds exactly one object" : err;
        return nullptr;
    }
    engine_.world().markTemplate(*built.roots.front());
    auto root = built.roots.front();
    if (!bindings->list.empty()) sceneBindings_[root.get()] = bindings;
    templates_[std::string(name)] = std::move(built);
    return root;
}

void SceneLoader::bindToScene(const SceneObject& original, const CloneMap& map) {
    auto it = sceneBindings_.find(&original);
    if (it == sceneBindings_.end()) return;
    SceneBindings copy;
    copy.carry(*it->second, std::make_shared<const CloneMap>(map));
    for (const auto& b : copy.list) {
        FieldContext fc;
        fc.pathOf = [](const SceneObject& o) { return o.path(); };
        fc.types = &engine_.types();
        fc.resolve = [&](std::string_view path, std::string& err) -> std::shared_ptr<SceneObject> {
            if (!path.starts_with(kScenePrefix)) return b.local(path, err);
            SceneObject* o = engine_.Find(path.substr(kScenePrefix.size()), true);
            if (!o) err = "no object '" + std::string(path.substr(kScenePrefix.size())) + "' in the scene";
            return o ? o->shared_from_this() : nullptr;
        };
        const TypeInfo* type = b.component->typeInfo();
        for (auto f = b.values.begin(); f != b.values.end(); ++f) {
            const ComponentField* field = type->field(f.key());
            std::string err;
            if (field && !field->info.read(field->cast(*b.component), f.value(), fc, err))
                engine_.log().error("Instantiate: " + b.component->object().path() + ": " + type->name + "." + f.key() +
                                    ": " + err);
        }
    }
}

SceneObject* SceneLoader::Template(std::string_view name) {
    std::string error;
    auto t = templateShared(name, error);
    if (!t) engine_.log().error("Template: " + error);
    return t.get();
}

}  // namespace engine
