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

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/core/engine.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

const std::set<std::string, std::less<>>& objectKeys() {
    static const std::set<std::string, std::less<>> keys{"name",     "tag",      "layer", "active",
                                                         "position", "rotation", "scale", "components",
                                                         "children", "template", "set",   "comment"};
    return keys;
}

}  // namespace

struct Engine::BuildContext {
    std::string source;
    std::vector<std::shared_ptr<SceneObject>> roots;
    // Every object made for this file, so a refusal discards exactly these and nothing else.
    std::vector<std::shared_ptr<SceneObject>> created;
    // Field values to read once every object of the file exists (references may point forward).
    struct PendingFields {
        std::shared_ptr<Component> component;
        const nlohmann::json* values;
        std::string objectPath;
    };
    std::vector<PendingFields> fields;
    std::string error;
    bool fail(const std::string& objectPath, const std::string& what) {
        if (error.empty()) error = source + ": " + (objectPath.empty() ? "/" : objectPath) + ": " + what;
        return false;
    }
};

void Engine::discard(SceneObject& o) {
    o.removed_ = true;
    for (auto& c : o.components_) c->removed_ = true;
    if (auto it = owned_.find(&o); it != owned_.end()) {
        graveyard_.push_back(it->second);
        owned_.erase(it);
    }
}

namespace {

// Levels of the hierarchy below and including `o`.
int heightOf(const SceneObject& o) {
    int below = 0;
    for (SceneObject* c : o.children()) below = std::max(below, heightOf(*c));
    return below + 1;
}

}  // namespace

std::shared_ptr<SceneObject> Engine::buildObject(const nlohmann::json& j, SceneObject* parent,
                                                 const std::string& parentPath, int depth, BuildContext& ctx) {
    const auto tooDeep = [&] {
        return ctx.fail(parentPath,
                        "children: objects nested deeper than " + std::to_string(kMaxSceneDepth) + " levels");
    };
    if (depth > kMaxSceneDepth) return tooDeep(), nullptr;
    if (!j.is_object()) {
        ctx.fail(parentPath, "an object entry must be a JSON object");
        return nullptr;
    }
    std::string name;
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) return ctx.fail(parentPath, "name: expected a string"), nullptr;
        name = it->get<std::string>();
    }
    std::shared_ptr<SceneObject> o;
    const std::string path = parentPath + "/" + (name.empty() ? std::string("?") : name);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!objectKeys().contains(it.key())) return ctx.fail(path, "unknown key '" + it.key() + "'"), nullptr;

    if (auto it = j.find("template"); it != j.end()) {
        if (!it->is_string()) return ctx.fail(path, "template: expected a template name"), nullptr;
        std::string err;
        auto tpl = templateShared(it->get<std::string>(), err);
        if (!tpl) return ctx.fail(path, "template: " + err), nullptr;
        if (depth - 1 + heightOf(*tpl) > kMaxSceneDepth) return tooDeep(), nullptr;
        CloneMap map;
        o = clone(*tpl, map);
        for (const auto& [src, copy] : map.objects) ctx.created.push_back(copy);
        cloneFields(map);
        if (name.empty()) name = tpl->name_;
        o->setName(name);
    } else {
        if (name.empty()) return ctx.fail(path, "name: every object needs a name"), nullptr;
        o = std::make_shared<SceneObject>(*this, name);
        owned_[o.get()] = o;
        ctx.created.push_back(o);
    }
    const std::string objPath = parentPath + "/" + name;
    if (parent) {
        o->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o->transform_);
    }

    std::string err;
    FieldContext none;
    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) return ctx.fail(objPath, "tag: expected a string"), nullptr;
        o->tag_ = it->get<std::string>();
    }
    if (auto it = j.find("layer"); it != j.end()) {
        int layer = -1;
        if (it->is_string())
            layer = layers_.index(it->get<std::string>());
        else if (it->is_number_unsigned() && it->get<uint64_t>() < LayerTable::kCount)
            layer = static_cast<int>(it->get<uint64_t>());
        if (layer < 0 || layer >= LayerTable::kCount)
            return ctx.fail(objPath, "layer: unknown layer " + it->dump()), nullptr;
        o->layer_ = layer;
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) return ctx.fail(objPath, "active: expected a bool"), nullptr;
        o->activeSelf_ = it->get<bool>();
    }
    auto vec3 = [&](const char* key, glm::vec3& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!FieldCodec<glm::vec3>::read(*it, out, none, err)) return ctx.fail(objPath, std::string(key) + ": " + err);
        return true;
    };
    glm::vec3 euler = o->transform_.localEulerAngles();
    const bool hasRotation = j.contains("rotation");
    if (!vec3("position", o->transform_.localPosition) || !vec3("rotation", euler) ||
        !vec3("scale", o->transform_.localScale))
        return nullptr;
    if (hasRotation) o->transform_.localRotation = Transform::fromEuler(euler);

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) return ctx.fail(objPath, "components: expected an array"), nullptr;
        for (const auto& cj : *it) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                return ctx.fail(objPath, "components: each entry needs a \"type\""), nullptr;
            const auto typeName = cj["type"].get<std::string>();
            const TypeInfo* type = types().find(typeName);
            if (!type) return ctx.fail(objPath, "unknown component type '" + typeName + "'"), nullptr;
            if (!type->create) return ctx.fail(objPath, "component type '" + typeName + "' cannot be created"), nullptr;
            auto c = type->create();
            c->type_ = type;
            c->object_ = o.get();
            if (auto e = cj.find("enabled"); e != cj.end()) {
                if (!e->is_boolean()) return ctx.fail(objPath, typeName + ".enabled: expected a bool"), nullptr;
                c->enabled_ = e->get<bool>();
            }
            o->components_.push_back(c);
            ctx.fields.push_back({c, &cj, objPath});
        }
    }
    if (auto it = j.find("set"); it != j.end()) {
        if (!it->is_object()) return ctx.fail(objPath, "set: expected an object of child paths"), nullptr;
        for (auto s = it->begin(); s != it->end(); ++s) {
            SceneObject* target = s.key().empty() ? o.get() : o->child(s.key());
            const std::string targetPath = s.key().empty() ? objPath : objPath + "/" + s.key();
            if (!target) return ctx.fail(targetPath, "set: no such child in the template"), nullptr;
            if (!s.value().is_object())
                return ctx.fail(targetPath, "set: expected an object of component types"), nullptr;
            for (auto t = s.value().begin(); t != s.value().end(); ++t) {
                const TypeInfo* type = types().find(t.key());
                std::shared_ptr<Component> c;
                for (auto& existing : target->components_)
                    if (type && existing->type_ && existing->type_->is(*type)) c = existing;
                if (!c) return ctx.fail(targetPath, "set: no component '" + t.key() + "' to override"), nullptr;
                ctx.fields.push_back({c, &t.value(), targetPath});
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) return ctx.fail(objPath, "children: expected an array"), nullptr;
        for (const auto& child : *it)
            if (!buildObject(child, o.get(), objPath, depth + 1, ctx)) return nullptr;
    }
    return o;
}

std::vector<std::shared_ptr<SceneObject>> Engine::buildObjects(const nlohmann::json& doc, std::string_view source,
                                                               std::string& error) {
    BuildContext ctx;
    ctx.source = std::string(source);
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
        auto o = buildObject(j, nullptr, "", 1, ctx);
        if (!o) break;
        ctx.roots.push_back(o);
    }
    if (ctx.error.empty()) {
        // References resolve within the file: "/Root/Child", or a template by "@Name".
        FieldContext fc;
        fc.resolve = [&](std::string_view path, std::string& err) -> std::shared_ptr<SceneObject> {
            if (!path.empty() && path.front() == '@') return templateShared(path.substr(1), err);
            if (path.empty() || path.front() != '/') {
                err = "reference '" + std::string(path) + "' must start with '/' or '@'";
                return nullptr;
            }
            std::string_view rest = path.substr(1);
            const size_t slash = rest.find('/');
            for (auto& r : ctx.roots) {
                if (r->name_ != rest.substr(0, slash)) continue;
                SceneObject* o = slash == std::string_view::npos ? r.get() : r->child(rest.substr(slash + 1));
                if (o) return sharedOf(*o);
            }
            err = "dangling reference '" + std::string(path) + "'";
            return nullptr;
        };
        fc.pathOf = [](const SceneObject& o) { return o.path(); };
        fc.types = &types();
        for (auto& p : ctx.fields) {
            const TypeInfo* type = p.component->type_;
            for (auto it = p.values->begin(); it != p.values->end(); ++it) {
                if (it.key() == "type" || it.key() == "enabled") continue;
                const ComponentField* f = type->field(it.key());
                if (!f) {
                    ctx.fail(p.objectPath, type->name + "." + it.key() + ": unknown field");
                    break;
                }
                std::string err;
                if (!f->info.read(f->cast(*p.component), it.value(), fc, err)) {
                    ctx.fail(p.objectPath, type->name + "." + it.key() + ": " + err);
                    break;
                }
            }
            if (!ctx.error.empty()) break;
        }
    }
    if (!ctx.error.empty()) {
        for (auto& o : ctx.created) discard(*o);
        if (!inFrame_) graveyard_.clear();
        error = ctx.error;
        return {};
    }
    return ctx.roots;
}

std::shared_ptr<SceneObject> Engine::templateShared(std::string_view name, std::string& error) {
    if (auto it = templates_.find(std::string(name)); it != templates_.end()) return it->second;
    const fs::path file = config_.assetsDir / "templates" / (std::string(name) + ".json");
    std::ifstream in(file);
    if (!in) {
        error = "no template '" + std::string(name) + "' (" + file.string() + ")";
        return nullptr;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        error = file.string() + ": not valid JSON: " + e.what();
        return nullptr;
    }
    // Templates may instance other templates; a cycle would recurse forever.
    static thread_local std::set<std::string> loading;
    if (loading.contains(std::string(name))) {
        error = "template '" + std::string(name) + "' includes itself";
        return nullptr;
    }
    loading.insert(std::string(name));
    std::string err;
    auto built = buildObjects(doc, file.string(), err);
    loading.erase(std::string(name));
    if (!err.empty() || built.size() != 1) {
        error = err.empty() ? file.string() + ": a template holds exactly one object" : err;
        for (auto& b : built)
            b->visit(true, [this](const SceneObject& x) {
                discard(const_cast<SceneObject&>(x));
                return true;
            });
        return nullptr;
    }
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        o.template_ = true;
        for (Transform* t : o.transform_.children_) mark(t->owner_);
    };
    mark(*built[0]);
    templates_[std::string(name)] = built[0];
    return built[0];
}

SceneObject* Engine::Template(std::string_view name) {
    std::string error;
    auto t = templateShared(name, error);
    if (!t) log_.error("Template: " + error);
    return t.get();
}

}  // namespace engine
