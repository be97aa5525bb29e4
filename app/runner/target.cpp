/*
 * Turns the text naming something in a script into a Target, then reads, writes or unwraps it.
 * resolveTarget splits the text and hands anything starting with '/' to resolvePath; both fill the
 * same struct through fieldOf or holdComponent. readTarget and writeTarget then branch on which
 * members are set, testing the field before the property and the component, because a field target
 * carries its component and object too. liveFieldContext supplies the scene lookups that reference
 * fields need during those reads and writes. A Target holds plain pointers, so resolve it again
 * for each command instead of keeping it.
 */
#include "app/runner/target.h"

#include <nlohmann/json.hpp>

#include "app/option_values.h"
#include "engine/core/json_document.h"

namespace app {

// The lambda captures the engine by reference, so the context must not outlive it; readTarget and
// writeTarget build a fresh one for each field access.
engine::FieldContext liveFieldContext(engine::Engine& engine) {
    engine::FieldContext ctx;
    ctx.resolve = [&engine](std::string_view path, std::string& err) -> std::shared_ptr<engine::SceneObject> {
        // A leading '@' selects a template instead of a scene object, and the rest of the text is
        // its name. The empty test must come first, since front() needs at least one character.
        if (!path.empty() && path.front() == '@') return engine.templateShared(path.substr(1), err);
        engine::SceneObject* o = engine.Find(path, true);
        if (!o) {
            err = "no object '" + std::string(path) + "'";
            return nullptr;
        }
        // Locking the object's own weak reference shares its existing ownership; wrapping the raw
        // pointer in a new shared_ptr would delete the object a second time.
        return o->ref().weak().lock();
    };
    ctx.pathOf = [](const engine::SceneObject& o) { return o.path(); };
    ctx.types = &engine.types();
    return ctx;
}

namespace {

bool fieldOf(engine::Component& c, const std::string& name, Target& out, std::string& error) {
    const engine::TypeInfo* type = c.typeInfo();
    // A component without type info is reported the same way as one whose type lacks the field.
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

void holdComponent(engine::Component& c, Target& out) {
    out.component = &c;
    out.object = &c.object();
}

// "/Path", "/Path:active", "/Path:Type", "/Path:Type.field".
bool resolvePath(engine::Engine& engine, const std::string& text, Target& out, std::string& error) {
    // Only the first colon splits: "/Player:PathFollower.speed" gives the path "/Player" and the
    // rest "PathFollower.speed", which is split again at its first dot.
    const size_t colon = text.find(':');
    const std::string path = text.substr(0, colon);
    engine::SceneObject* o = engine.Find(path, true);
    if (!o) return error = "no object '" + path + "'", false;
    out.object = o;
    if (colon == std::string::npos) return true;
    const std::string rest = text.substr(colon + 1);
    // Tested before the type lookup, so these two words after the colon always mean the object's
    // property, even if a component type had such a name.
    if (rest == "active" || rest == "name") {
        out.property = rest;
        return true;
    }
    const size_t dot = rest.find('.');
    const std::string typeName = rest.substr(0, dot);
    const engine::TypeInfo* type = engine.types().find(typeName);
    if (!type) return error = "unknown component type '" + typeName + "'", false;
    for (const auto& c : o->components()) {
        // The first component that matches the type decides. If it lacks the field, the command
        // fails without trying later components.
        if (!c->typeInfo() || !c->typeInfo()->is(*type)) continue;
        if (dot == std::string::npos) return holdComponent(*c, out), true;
        return fieldOf(*c, rest.substr(dot + 1), out, error);
    }
    return error = "no " + typeName + " on '" + path + "'", false;
}

}  // namespace

// Clears `out` first so a reused Target keeps nothing from an earlier call. On failure `out` may
// be partly filled, so use it only after a true result.
bool resolveTarget(engine::Engine& engine, const std::string& text, Target& out, std::string& error) {
    out = Target{};
    if (text.empty()) return error = "empty target", false;
    if (text.front() == '/') return resolvePath(engine, text, out, error);

    const size_t dot = text.find('.');
    std::string typeName = text.substr(0, dot);
    int64_t k = 0;
    // The index is looked for only before the dot: "Button#2.x" gives "Button#2", then k = 2 and
    // the type name "Button". Without '#', k stays 0, the first component.
    const size_t hash = typeName.find('#');
    if (hash != std::string::npos) {
        const auto index = parseWholeNumber(std::string_view(typeName).substr(hash + 1), 0, INT32_MAX);
        if (!index) return error = "'" + typeName.substr(hash + 1) + "' is not a component index", false;
        k = *index;
        typeName.resize(hash);
    }
    if (!engine.types().find(typeName)) {
        // Not a type: a bare word is an object's name ("call OSEvent ...").
        if (hash == std::string::npos) {
            // Searches with the whole text, dot included, so an object whose name contains a dot
            // can still be found.
            if (engine::SceneObject* o = engine.Find(text, true)) {
                out.object = o;
                return true;
            }
            if (dot == std::string::npos)
                return error = "no object '" + text + "' nor a component type of that name", false;
        }
        return error = "unknown component type '" + typeName + "'", false;
    }
    const auto all = engine.FindByTypeName(typeName);
    // Also covers a type with no components in the scene, where even k = 0 is out of range. The
    // parse bounds keep k from being negative, so the cast is exact.
    if (static_cast<size_t>(k) >= all.size())
        return error = "no " + typeName + " #" + std::to_string(k) + " in the scene (" + std::to_string(all.size()) +
                       " found)",
               false;
    engine::Component& c = *all[static_cast<size_t>(k)];
    if (dot == std::string::npos) return holdComponent(c, out), true;
    return fieldOf(c, text.substr(dot + 1), out, error);
}

namespace {

// Text that is not UTF-8 (a name set from a file) is printed with replacement characters rather
// than failing the whole run.
std::string dumpJson(const engine::json& j) { return j.dump(-1, ' ', false, engine::json::error_handler_t::replace); }

}  // namespace

std::string readTarget(engine::Engine& engine, const Target& t) {
    if (t.field) {
        engine::json j;
        t.field->info.write(t.field->castConst(*t.component), j, liveFieldContext(engine));
        return dumpJson(j);
    }
    // Reports the object's own flag, not whether its parents are active too.
    if (t.property == "active") return t.object->activeSelf() ? "true" : "false";
    if (t.property == "name") return dumpJson(engine::json(t.object->name()));
    if (t.component) return dumpJson(engine::json(t.object->path() + ":" + t.component->typeName()));
    return dumpJson(engine::json(t.object->path()));
}

bool writeTarget(engine::Engine& engine, const Target& t, const std::string& value, std::string& error) {
    std::string notJson;
    auto parsed = engine::parseJsonDocument(value, notJson);
    // "true" becomes a boolean and "3" a number, while hello is not JSON and becomes a string. A
    // text that looks like a number therefore needs JSON quotes: setting a name to 42 is refused
    // below, "\"42\"" is accepted.
    const engine::json j = parsed ? std::move(*parsed) : engine::json(value);  // a bare word is a text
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
    if (t.component) return error = "a component alone cannot be set; name one of its fields (Type.field)", false;
    return error = "an object path alone cannot be set; use PATH:active or PATH:Type.field", false;
}

engine::SceneObject* heldObject(const Target& t) {
    if (t.field) {
        // A field that cannot refer to an object yields null, not the component's owner, so
        // clicking a plain number field fails instead of acting on the owner.
        if (t.field->info.heldObject) return t.field->info.heldObject(t.field->castConst(*t.component));
        return nullptr;
    }
    return t.object;
}

// Null for object and property targets; runClick and runCall then turn to the object's own
// components.
engine::Component* heldComponent(const Target& t) {
    if (t.field)
        return t.field->info.heldComponent ? t.field->info.heldComponent(t.field->castConst(*t.component)) : nullptr;
    return t.component;
}

}  // namespace app
