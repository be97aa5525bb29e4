#include "app/runner/target.h"

#include <charconv>

namespace app {

engine::FieldContext liveFieldContext(engine::Engine& engine) {
    engine::FieldContext ctx;
    ctx.resolve = [&engine](std::string_view path, std::string& err) -> std::shared_ptr<engine::SceneObject> {
        if (!path.empty() && path.front() == '@') return engine.templateShared(path.substr(1), err);
        engine::SceneObject* o = engine.Find(path, true);
        if (!o) {
            err = "no object '" + std::string(path) + "'";
            return nullptr;
        }
        return o->ref().weak().lock();
    };
    ctx.pathOf = [](const engine::SceneObject& o) { return o.path(); };
    return ctx;
}

namespace {

bool fieldOf(engine::Component& c, const std::string& name, Target& out, std::string& error) {
    const engine::TypeInfo* type = c.typeInfo();
    const engine::ComponentField* f = type ? type->field(name) : nullptr;
    if (!f) {
        error = c.typeName() + " has no field '" + name + "'";
        return false;
    }
    out.component = &c;
    out.field = f;
    out.object = &c.object();
    return true;
}

}  // namespace

bool resolveTarget(engine::Engine& engine, const std::string& text, Target& out, std::string& error) {
    out = Target{};
    if (text.empty()) return error = "empty target", false;
    if (text.front() == '/') {
        const size_t colon = text.find(':');
        const std::string path = text.substr(0, colon);
        engine::SceneObject* o = engine.Find(path, true);
        if (!o) return error = "no object '" + path + "'", false;
        out.object = o;
        if (colon == std::string::npos) return true;
        const std::string rest = text.substr(colon + 1);
        if (rest == "active" || rest == "name") {
            out.property = rest;
            return true;
        }
        const size_t dot = rest.find('.');
        if (dot == std::string::npos)
            return error = "expected ':active', ':name' or ':Type.field' after the path", false;
        const std::string typeName = rest.substr(0, dot);
        const engine::TypeInfo* type = engine.types().find(typeName);
        if (!type) return error = "unknown component type '" + typeName + "'", false;
        for (const auto& c : o->components())
            if (c->typeInfo() && c->typeInfo()->is(*type)) return fieldOf(*c, rest.substr(dot + 1), out, error);
        return error = "no " + typeName + " on '" + path + "'", false;
    }
    const size_t dot = text.find('.');
    if (dot == std::string::npos) return error = "expected Type.field, Type#k.field or an object path", false;
    std::string typeName = text.substr(0, dot);
    int k = 0;
    if (const size_t hash = typeName.find('#'); hash != std::string::npos) {
        const std::string num = typeName.substr(hash + 1);
        auto r = std::from_chars(num.data(), num.data() + num.size(), k);
        if (r.ec != std::errc() || r.ptr != num.data() + num.size() || k < 0)
            return error = "'" + num + "' is not a component index", false;
        typeName = typeName.substr(0, hash);
    }
    if (!engine.types().find(typeName)) return error = "unknown component type '" + typeName + "'", false;
    const auto all = engine.FindByTypeName(typeName);
    if (static_cast<size_t>(k) >= all.size())
        return error = "no " + typeName + " #" + std::to_string(k) + " in the scene (" + std::to_string(all.size()) +
                       " found)",
               false;
    return fieldOf(*all[static_cast<size_t>(k)], text.substr(dot + 1), out, error);
}

std::string readTarget(engine::Engine& engine, const Target& t) {
    if (t.field) return t.field->info.write(t.field->castConst(*t.component), liveFieldContext(engine)).dump();
    if (t.property == "active") return t.object->activeSelf() ? "true" : "false";
    if (t.property == "name") return engine::json(t.object->name()).dump();
    return engine::json(t.object->path()).dump();
}

bool writeTarget(engine::Engine& engine, const Target& t, const std::string& value, std::string& error) {
    engine::json j;
    try {
        j = engine::json::parse(value);
    } catch (const std::exception&) {
        j = value;  // a bare word is a text
    }
    if (t.field) {
        std::string err;
        if (!t.field->info.read(t.field->cast(*t.component), j, liveFieldContext(engine), err)) {
            error = t.component->typeName() + "." + t.field->info.name + ": " + err;
            return false;
        }
        return true;
    }
    if (t.property == "active") {
        if (!j.is_boolean()) return error = "active: expected true or false", false;
        t.object->SetActive(j.get<bool>());
        return true;
    }
    if (t.property == "name") {
        if (!j.is_string()) return error = "name: expected a text", false;
        t.object->setName(j.get<std::string>());
        return true;
    }
    return error = "an object path alone cannot be set; use PATH:active or PATH:Type.field", false;
}

engine::SceneObject* heldObject(const Target& t) {
    if (t.field) {
        if (t.field->info.heldObject) return t.field->info.heldObject(t.field->castConst(*t.component));
        return nullptr;
    }
    return t.object;
}

engine::Component* heldComponent(const Target& t) {
    if (t.field && t.field->info.heldComponent) return t.field->info.heldComponent(t.field->castConst(*t.component));
    return nullptr;
}

}  // namespace app
