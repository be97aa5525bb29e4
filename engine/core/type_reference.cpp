/*
 * Builds a plain-text listing of the registry, in registration order. For each type that has a
 * factory it creates a throwaway instance and writes that instance's fields to JSON, so the
 * printed defaults are the ones construction really gives. The helpers then turn the JSON into
 * text with short floats, and the columns are padded per type.
 */
#include "engine/core/type_reference.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {

namespace {

// A number as a person writes it: floats that came from a float field in their shortest form
// (0.8, not 0.800000011920929).
std::string number(double d) {
    // A double that survives the trip through float is printed with float precision, which gives
    // the short form; 0.1 as a double does not survive it and is printed as a double.
    char buf[64];
    const auto f = static_cast<float>(d);
    const auto r =
        static_cast<double>(f) == d ? std::to_chars(buf, buf + sizeof buf, f) : std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, r.ptr);
    // Whole numbers keep a fraction so they read as floats: 5 becomes "5.0", while "1e+20" is left
    // alone.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

// JSON text with the numbers above; otherwise as a scene file writes it.
std::string valueText(const nlohmann::json& j) {
    if (j.is_number_float()) return number(j.get<double>());
    if (j.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + valueText(j[i]);
        return out + "]";
    }
    if (j.is_object()) {
        std::string out = "{";
        // The text starts as "{", so a length above 1 means an entry is already there and a comma
        // is due. Keys go through dump() for their quotes and escapes.
        for (auto it = j.begin(); it != j.end(); ++it)
            out += (out.size() > 1 ? ", " : "") + nlohmann::json(it.key()).dump() + ": " + valueText(it.value());
        return out + "}";
    }
    return j.dump();
}

}  // namespace

std::string typeReference(const TypeRegistry& types) {
    const auto all = types.all();
    std::string out = "Component types (" + std::to_string(all.size()) +
                      "): each field with its type and default value, then the operations that can be "
                      "called by name (those marked (text) take one text).\n";
    FieldContext ctx;
    // The instances belong to no scene, so looking up an object by reference fails with an error
    // instead of searching.
    ctx.resolve = [](std::string_view, std::string& err) -> std::shared_ptr<SceneObject> {
        err = "no scene";
        return nullptr;
    };
    ctx.pathOf = [](const SceneObject& o) { return o.path(); };
    ctx.types = &types;
    for (const TypeInfo* t : all) {
        out += "\n" + t->name;
        if (t->base) out += " : " + t->base->name;
        if (!t->create) out += " (a base type, not placed on its own)";
        out += "\n";
        // Stays null for a type without a factory; its fields are then listed without a default
        // value.
        const std::shared_ptr<Component> instance = t->create ? t->create() : nullptr;
        size_t nameWidth = 0, labelWidth = 0;
        std::vector<std::string> labels;
        // A first pass finds the widest name and label, because padding needs them before any line
        // is built. With "speed" and "maxSpeed" the width is 8, so "speed" gets 8 - 5 + 2 = 5
        // spaces and both labels start in one column.
        for (const auto& f : t->fields) {
            labels.push_back(f.info.label(&types));
            nameWidth = std::max(nameWidth, f.info.name.size());
            labelWidth = std::max(labelWidth, labels.back().size());
        }
        for (size_t i = 0; i < t->fields.size(); ++i) {
            const auto& f = t->fields[i];
            std::string line = "  " + f.info.name + std::string(nameWidth - f.info.name.size() + 2, ' ') + labels[i];
            if (instance) {
                nlohmann::json value;
                // The writer expects a pointer to the class that declares the field, which
                // castConst provides.
                f.info.write(f.castConst(*instance), value, ctx);
                line += std::string(labelWidth - labels[i].size() + 2, ' ') + "= " + valueText(value);
            }
            out += line + "\n";
        }
        if (t->fields.empty()) out += "  (no fields)\n";
        if (!t->operations.empty()) {
            out += "  operations:";
            for (const auto& o : t->operations) out += " " + o.name + (o.takesText ? "(text)" : "()");
            out += "\n";
        }
    }
    return out;
}

}  // namespace engine
