/*
 * Checks and converts one JSON value at a time for the codec templates, keeping no state between
 * calls. A reader returns false with a message in `err`; the calling codecs put an index or key in
 * front as the failure travels outward, giving text such as "[2]: expected a number". Containers
 * are handled in steps: a reader hands back pointers to the children, a writer shapes the
 * container and then hands out slots to fill. References become paths, and paths references, only
 * through the callbacks of FieldContext.
 */
#include "engine/core/field_codec.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"

namespace engine::detail {

// Integers count as well, so 2 reads as true and 0 as false, but 1.0 is rejected. In `return err =
// ..., false` the message is assigned first and the comma then yields false.
bool readBool(const json& j, bool& out, std::string& err) {
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer())
        out = j.get<int64_t>() != 0;
    else
        return err = "expected a bool", false;
    return true;
}

bool readInteger(const json& j, int64_t lo, uint64_t hi, const char* typeName, int64_t& out, std::string& err) {
    if (!j.is_number_integer()) return err = "expected an integer", false;
    bool inRange;
    if (j.is_number_unsigned()) {
        // A value above the int64 maximum wraps to a negative `out`; the caller's cast back to
        // uint64_t restores it. The range test therefore uses `u`, not `out`.
        const auto u = j.get<uint64_t>();
        inRange = u <= hi;
        out = static_cast<int64_t>(u);
    } else {
        out = j.get<int64_t>();
        // The sign is tested before the cast: for int8, -1 passes as it is at least -128, while
        // cast to unsigned it would exceed 127.
        inRange = out >= lo && (out < 0 || static_cast<uint64_t>(out) <= hi);
    }
    if (!inRange)
        return err = j.dump() + " is out of range for " + typeName + " (" + std::to_string(lo) + " to " +
                     std::to_string(hi) + ")",
               false;
    return true;
}

bool readNumber(const json& j, double limit, const char* typeName, double& out, std::string& err) {
    if (!j.is_number()) return err = "expected a number", false;
    const double d = j.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is rejected too.
    if (!(std::abs(d) <= limit)) return err = j.dump() + " is out of range for " + typeName, false;
    out = d;
    return true;
}

bool readString(const json& j, std::string& out, std::string& err) {
    if (!j.is_string()) return err = "expected a string", false;
    out = j.get<std::string>();
    return true;
}

bool isNull(const json& j) { return j.is_null(); }

// The pointers lead into `j`, so `items` is usable only while `j` lives unchanged.
bool readArray(const json& j, std::vector<const json*>& items, std::string& err, std::string_view what) {
    if (!j.is_array()) return err = "expected " + std::string(what.empty() ? "an array" : what), false;
    items.clear();
    items.reserve(j.size());
    for (const auto& item : j) items.push_back(&item);
    return true;
}

bool readObject(const json& j, std::vector<std::pair<std::string, const json*>>& members, std::string& err) {
    if (!j.is_object()) return err = "expected an object", false;
    members.clear();
    for (auto it = j.begin(); it != j.end(); ++it) members.emplace_back(it.key(), &it.value());
    return true;
}

std::string text(const json& j) { return j.dump(); }

void writeNull(json& out) { out = nullptr; }
void writeBool(json& out, bool v) { out = v; }
void writeInteger(json& out, int64_t v) { out = v; }
// Kept apart from writeInteger so that values above the int64 maximum stay positive.
void writeUnsigned(json& out, uint64_t v) { out = v; }
void writeNumber(json& out, double v) { out = v; }
void writeString(json& out, std::string_view v) { out = std::string(v); }
void writeArray(json& out) { out = json::array(); }

// The reference points into the array's storage, which the next append may move: fill each item
// before adding another.
json& appendItem(json& array) {
    if (!array.is_array()) array = json::array();
    array.push_back(nullptr);
    return array.back();
}

void writeObject(json& out) { out = json::object(); }
json& member(json& object, const std::string& key) { return object[key]; }

bool readEnum(const json& j, std::span<const std::string_view> names, int64_t lo, uint64_t hi, const char* typeName,
              int64_t& out, std::string& err) {
    if (j.is_number_integer()) {
        if (names.empty()) return readInteger(j, lo, hi, typeName, out, err);
        // With names, an integer is an index: two names allow 0 and 1, and 2 fails with the
        // enumeration message replacing readInteger's.
        const auto last = static_cast<uint64_t>(names.size()) - 1;
        if (!readInteger(j, 0, last, typeName, out, err))
            return err = j.dump() + " is not a value of the enumeration (0 to " + std::to_string(last) + ")", false;
        return true;
    }
    if (!names.empty() && j.is_string()) {
        const auto s = j.get<std::string>();
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i] == s) {
                out = static_cast<int64_t>(i);
                return true;
            }
        }
        return err = "unknown value '" + s + "'", false;
    }
    return err = "expected an enumeration value", false;
}

void writeEnum(json& out, std::span<const std::string_view> names, int64_t v) {
    if (v >= 0 && static_cast<uint64_t>(v) < names.size())
        out = std::string(names[static_cast<size_t>(v)]);
    else
        out = v;
}

// True with an empty `out` means an explicit null; an unresolved path returns false.
bool readObjectRef(const json& j, const FieldContext& ctx, std::shared_ptr<SceneObject>& out, std::string& err) {
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) return err = "expected an object path or null", false;
    out = ctx.resolve(j.get<std::string>(), err);
    return out != nullptr;
}

void writeObjectRef(json& out, const SceneObject* o, const FieldContext& ctx) {
    out = o ? json(ctx.pathOf(*o)) : json(nullptr);
}

bool readComponentRef(const json& j, const FieldContext& ctx, const std::type_info& type,
                      const std::function<bool(Component&)>& is, std::shared_ptr<Component>& out, std::string& err) {
    out.reset();
    std::shared_ptr<SceneObject> o;
    if (!readObjectRef(j, ctx, o, err)) return false;
    if (!o) return true;
    for (const auto& c : o->components()) {
        if (!c->removed() && is(*c)) {
            out = c;
            return true;
        }
    }
    // Reading `j` as a string cannot fail here, since only a string yields a non-null object.
    return err = "no " + typeLabel(ctx.types, type) + " on '" + j.get<std::string>() + "'", false;
}

void writeComponentRef(json& out, const Component* c, const FieldContext& ctx) {
    out = c ? json(ctx.pathOf(c->object())) : json(nullptr);
}

// Lets header templates reach the owner while Component is only forward-declared there.
SceneObject& ownerOf(const Component& c) { return c.object(); }

}  // namespace engine::detail
