#pragma once
// How a field value of a given C++ type reads from and writes to JSON, copies when a template is
// instantiated, and names its type for the type reference. References to objects and components
// are written as paths within their file ("/Root/Child") or as template names ("@Fireball");
// copies inside an instantiated hierarchy are remapped to the new objects.
//
// A codec is `FieldCodec<T>` with four static members:
//   bool read(const json&, T&, const FieldContext&, std::string& error)
//   void write(const T&, json& out, const FieldContext&)
//   void copy(const T& source, T& destination, const CloneMap&)
//   std::string label(const TypeRegistry*)   // "float", "list of vec3", "ref Collider"
// This header needs only the JSON library's forward declarations: the codecs reach JSON values
// through the few functions of `detail` below, defined in field_codec.cpp, so the translation
// units that describe types do not compile the JSON library.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/handle.h"

namespace engine {

class SceneObject;
class Component;
class TypeRegistry;
using json = nlohmann::json;

// Resolves and names references while reading or writing fields.
struct FieldContext {
    // The object at a path of the current file or scene, a template root for "@Name", or nullptr
    // with a reason in `error`.
    std::function<std::shared_ptr<SceneObject>(std::string_view path, std::string& error)> resolve;
    // The path written for an object.
    std::function<std::string(const SceneObject&)> pathOf;
    // The types in use, for messages that name one.
    const TypeRegistry* types = nullptr;
};

// Old-to-new map of an instantiated hierarchy.
struct CloneMap {
    std::unordered_map<const SceneObject*, std::shared_ptr<SceneObject>> objects;
    std::unordered_map<const Component*, std::shared_ptr<Component>> components;
};

namespace detail {
// The registered name of a type, else its C++ name.
std::string typeLabel(const TypeRegistry* registry, const std::type_info& t);
SceneObject& ownerOf(const Component& c);

// JSON values as the codecs see them.
bool readBool(const json& j, bool& out, std::string& err);
// An integer within [lo, hi], else a message naming `typeName` and the range.
bool readInteger(const json& j, int64_t lo, uint64_t hi, const char* typeName, int64_t& out, std::string& err);
// A number of magnitude at most `limit`, else a message naming `typeName`.
bool readNumber(const json& j, double limit, const char* typeName, double& out, std::string& err);
bool readString(const json& j, std::string& out, std::string& err);
[[nodiscard]] bool isNull(const json& j);
// The items of an array, or "expected an array" (`what` replaces "an array" in the message).
bool readArray(const json& j, std::vector<const json*>& items, std::string& err, std::string_view what = {});
// The members of an object, or "expected an object".
bool readObject(const json& j, std::vector<std::pair<std::string, const json*>>& members, std::string& err);
[[nodiscard]] std::string text(const json& j);  // the value as JSON text, for messages
void writeNull(json& out);
void writeBool(json& out, bool v);
void writeInteger(json& out, int64_t v);
void writeUnsigned(json& out, uint64_t v);
void writeNumber(json& out, double v);
void writeString(json& out, std::string_view v);
// Makes `out` an empty array (object); `appendItem` adds a null item and returns it to be written.
void writeArray(json& out);
json& appendItem(json& array);
void writeObject(json& out);
json& member(json& object, const std::string& key);

// Enumeration values, by name (when the names are given) or by index.
bool readEnum(const json& j, std::span<const std::string_view> names, int64_t lo, uint64_t hi, const char* typeName,
              int64_t& out, std::string& err);
void writeEnum(json& out, std::span<const std::string_view> names, int64_t v);

// References: null, or a path resolved through the context.
bool readObjectRef(const json& j, const FieldContext& ctx, std::shared_ptr<SceneObject>& out, std::string& err);
void writeObjectRef(json& out, const SceneObject* o, const FieldContext& ctx);
// The first live component on the referenced object for which `is` holds.
bool readComponentRef(const json& j, const FieldContext& ctx, const std::type_info& type,
                      const std::function<bool(Component&)>& is, std::shared_ptr<Component>& out, std::string& err);
void writeComponentRef(json& out, const Component* c, const FieldContext& ctx);

template <class T>
const char* integerName() {
    if constexpr (std::is_same_v<T, int>) return "int";
    if constexpr (std::is_signed_v<T>) {
        if constexpr (sizeof(T) == 1) return "int8";
        if constexpr (sizeof(T) == 2) return "int16";
        if constexpr (sizeof(T) == 4) return "int32";
        return "int64";
    } else {
        if constexpr (sizeof(T) == 1) return "uint8";
        if constexpr (sizeof(T) == 2) return "uint16";
        if constexpr (sizeof(T) == 4) return "uint32";
        return "uint64";
    }
}
}  // namespace detail

// A struct of designer values lists its fields in `static void describe(FieldList<T>&)`.
template <class T>
class FieldList;

template <class T>
concept Described = requires(FieldList<T>& f) {
    T::describe(f);
};

template <class T, class = void>
struct FieldCodec;

template <class T>
concept Codable = requires {
    FieldCodec<T>::read;
    FieldCodec<T>::write;
    FieldCodec<T>::copy;
    FieldCodec<T>::label;
};

template <>
struct FieldCodec<bool> {
    static bool read(const json& j, bool& v, const FieldContext&, std::string& err) {
        return detail::readBool(j, v, err);
    }
    static void write(const bool& v, json& out, const FieldContext&) { detail::writeBool(out, v); }
    static void copy(const bool& s, bool& d, const CloneMap&) { d = s; }
    static std::string label(const TypeRegistry*) { return "bool"; }
};

// Numbers: integer fields take JSON integers within their type's range, floating-point fields any
// number their type can hold.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(const json& j, T& v, const FieldContext&, std::string& err) {
        if constexpr (std::is_integral_v<T>) {
            int64_t n = 0;
            if (!detail::readInteger(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                     detail::integerName<T>(), n, err))
                return false;
            v = static_cast<T>(n);
        } else {
            double d = 0.0;
            if (!detail::readNumber(j, std::numeric_limits<T>::max(), label(nullptr).c_str(), d, err)) return false;
            v = static_cast<T>(d);
        }
        return true;
    }
    static void write(const T& v, json& out, const FieldContext&) {
        if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
            detail::writeInteger(out, v);
        else if constexpr (std::is_integral_v<T>)
            detail::writeUnsigned(out, v);
        else
            detail::writeNumber(out, v);
    }
    static void copy(const T& s, T& d, const CloneMap&) { d = s; }
    static std::string label(const TypeRegistry*) {
        if constexpr (std::is_integral_v<T>)
            return detail::integerName<T>();
        else
            return std::is_same_v<T, float> ? "float" : "double";
    }
};

// Enumerations: by name where EnumNames gives the names (or by index), else by integer value.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    using U = std::underlying_type_t<E>;
    static std::span<const std::string_view> names() {
        if constexpr (EnumNames<E>::defined)
            return EnumNames<E>::names;
        else
            return {};
    }
    static bool read(const json& j, E& v, const FieldContext&, std::string& err) {
        int64_t n = 0;
        if (!detail::readEnum(j, names(), std::numeric_limits<U>::min(), std::numeric_limits<U>::max(),
                              detail::integerName<U>(), n, err))
            return false;
        v = static_cast<E>(n);
        return true;
    }
    static void write(const E& v, json& out, const FieldContext&) {
        detail::writeEnum(out, names(), static_cast<int64_t>(v));
    }
    static void copy(const E& s, E& d, const CloneMap&) { d = s; }
    static std::string label(const TypeRegistry*) {
        if constexpr (!EnumNames<E>::defined) return detail::integerName<U>();
        std::string out = "one of ";
        for (size_t i = 0; i < names().size(); ++i) out += (i ? "|" : "") + std::string(names()[i]);
        return out;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool read(const json& j, std::string& v, const FieldContext&, std::string& err) {
        return detail::readString(j, v, err);
    }
    static void write(const std::string& v, json& out, const FieldContext&) { detail::writeString(out, v); }
    static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
    static std::string label(const TypeRegistry*) { return "string"; }
};

template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool read(const json& j, V& v, const FieldContext&, std::string& err) {
        const std::string what = "an array of " + std::to_string(N) + " numbers";
        std::vector<const json*> items;
        if (!detail::readArray(j, items, err, what)) return false;
        if (items.size() != static_cast<size_t>(N)) return err = "expected " + what, false;
        for (int i = 0; i < N; ++i) {
            double d = 0.0;
            if (!detail::readNumber(*items[static_cast<size_t>(i)], std::numeric_limits<float>::max(), "float", d, err))
                return err = "[" + std::to_string(i) + "]: " + err, false;
            v[i] = static_cast<float>(d);
        }
        return true;
    }
    static void write(const V& v, json& out, const FieldContext&) {
        detail::writeArray(out);
        for (int i = 0; i < N; ++i) detail::writeNumber(detail::appendItem(out), v[i]);
    }
    static void copy(const V& s, V& d, const CloneMap&) { d = s; }
    static std::string label(const TypeRegistry*) { return "vec" + std::to_string(N); }
};
template <>
struct FieldCodec<glm::vec2> : VecCodec<2> {};
template <>
struct FieldCodec<glm::vec3> : VecCodec<3> {};
template <>
struct FieldCodec<glm::vec4> : VecCodec<4> {};

template <>
struct FieldCodec<Ref<SceneObject>> {
    static bool read(const json& j, Ref<SceneObject>& v, const FieldContext& ctx, std::string& err) {
        std::shared_ptr<SceneObject> o;
        if (!detail::readObjectRef(j, ctx, o, err)) return false;
        v = o ? Ref<SceneObject>(o) : Ref<SceneObject>();
        return true;
    }
    static void write(const Ref<SceneObject>& v, json& out, const FieldContext& ctx) {
        detail::writeObjectRef(out, v.get(), ctx);
    }
    static void copy(const Ref<SceneObject>& s, Ref<SceneObject>& d, const CloneMap& map) {
        auto it = map.objects.find(s.get());
        d = it != map.objects.end() ? Ref<SceneObject>(it->second) : s;
    }
    static std::string label(const TypeRegistry*) { return "ref object"; }
};

// A reference to a component: written as the path of its object; reads the first component of
// the field's type on that object.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool read(const json& j, Ref<T>& v, const FieldContext& ctx, std::string& err) {
        std::shared_ptr<Component> c;
        const auto is = [](Component& x) {
            if constexpr (std::is_same_v<T, Component>)
                return true;
            else
                return dynamic_cast<T*>(&x) != nullptr;
        };
        if (!detail::readComponentRef(j, ctx, typeid(T), is, c, err)) return false;
        v = c ? Ref<T>(std::dynamic_pointer_cast<T>(c)) : Ref<T>();
        return true;
    }
    static void write(const Ref<T>& v, json& out, const FieldContext& ctx) {
        detail::writeComponentRef(out, v.get(), ctx);
    }
    static void copy(const Ref<T>& s, Ref<T>& d, const CloneMap& map) {
        auto it = map.components.find(s.get());
        d = it != map.components.end() ? Ref<T>(std::dynamic_pointer_cast<T>(it->second)) : s;
    }
    static std::string label(const TypeRegistry* types) {
        if constexpr (std::is_same_v<T, Component>)
            return "ref component";
        else
            return "ref " + detail::typeLabel(types, typeid(T));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool read(const json& j, std::vector<T>& v, const FieldContext& ctx, std::string& err) {
        std::vector<const json*> items;
        if (!detail::readArray(j, items, err)) return false;
        std::vector<T> out(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            if (!FieldCodec<T>::read(*items[i], out[i], ctx, err)) {
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
    static void write(const std::vector<T>& v, json& out, const FieldContext& ctx) {
        detail::writeArray(out);
        for (const auto& e : v) FieldCodec<T>::write(e, detail::appendItem(out), ctx);
    }
    static void copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& map) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(s[i], d[i], map);
    }
    static std::string label(const TypeRegistry* types) { return "list of " + FieldCodec<T>::label(types); }
};

// One field of a described struct or a component type, type-erased over the declaring class.
struct FieldInfo {
    std::string name;
    std::function<bool(void*, const json&, const FieldContext&, std::string&)> read;
    std::function<void(const void*, json&, const FieldContext&)> write;
    std::function<void(const void*, void*, const CloneMap&)> copy;
    // The value's type for the type reference: "float", "list of vec3", "ref Collider".
    std::string (*label)(const TypeRegistry*) = nullptr;
    // What a reference field holds (the runner's `Type.field` targets); nullptr otherwise.
    std::function<SceneObject*(const void*)> heldObject;
    std::function<Component*(const void*)> heldComponent;
};

namespace detail {
template <class V>
SceneObject* heldObjectOf(const V& v) {
    if constexpr (std::is_same_v<V, Ref<SceneObject>>) {
        return v.get();
    } else if constexpr (requires { v.get(); }) {
        using T = std::remove_pointer_t<decltype(v.get())>;
        if constexpr (std::is_base_of_v<Component, T>) {
            auto* c = v.get();
            return c ? &ownerOf(*c) : nullptr;
        }
    }
    return nullptr;
}
template <class V>
Component* heldComponentOf(const V& v) {
    if constexpr (requires { v.get(); }) {
        using T = std::remove_pointer_t<decltype(v.get())>;
        if constexpr (std::is_base_of_v<Component, T>) return v.get();
    }
    return nullptr;
}
}  // namespace detail

template <class C, class V>
FieldInfo makeFieldInfo(std::string name, V C::*member) {
    static_assert(Codable<V>, "this field's type has no FieldCodec: add one (see field_codec.h)");
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](void* o, const json& j, const FieldContext& ctx, std::string& err) {
        return FieldCodec<V>::read(j, static_cast<C*>(o)->*member, ctx, err);
    };
    f.write = [member](const void* o, json& out, const FieldContext& ctx) {
        FieldCodec<V>::write(static_cast<const C*>(o)->*member, out, ctx);
    };
    f.copy = [member](const void* s, void* d, const CloneMap& map) {
        FieldCodec<V>::copy(static_cast<const C*>(s)->*member, static_cast<C*>(d)->*member, map);
    };
    f.label = &FieldCodec<V>::label;
    f.heldObject = [member](const void* o) { return detail::heldObjectOf(static_cast<const C*>(o)->*member); };
    f.heldComponent = [member](const void* o) { return detail::heldComponentOf(static_cast<const C*>(o)->*member); };
    return f;
}

template <class T>
class FieldList {
public:
    template <class V>
    FieldList& field(std::string name, V T::*member) {
        fields_.push_back(makeFieldInfo<T, V>(std::move(name), member));
        return *this;
    }
    [[nodiscard]] const std::vector<FieldInfo>& fields() const { return fields_; }

private:
    std::vector<FieldInfo> fields_;
};

// A described struct: a JSON object of its fields; each may be left out.
template <Described T>
struct FieldCodec<T> {
    static const std::vector<FieldInfo>& fields() {
        static const std::vector<FieldInfo> list = [] {
            FieldList<T> f;
            T::describe(f);
            return f.fields();
        }();
        return list;
    }
    static bool read(const json& j, T& v, const FieldContext& ctx, std::string& err) {
        std::vector<std::pair<std::string, const json*>> members;
        if (!detail::readObject(j, members, err)) return false;
        for (const auto& [key, value] : members) {
            const FieldInfo* f = nullptr;
            for (const auto& c : fields())
                if (c.name == key) f = &c;
            if (!f) return err = "unknown field '" + key + "'", false;
            if (!f->read(&v, *value, ctx, err)) {
                err = key + ": " + err;
                return false;
            }
        }
        return true;
    }
    static void write(const T& v, json& out, const FieldContext& ctx) {
        detail::writeObject(out);
        for (const auto& f : fields()) f.write(&v, detail::member(out, f.name), ctx);
    }
    static void copy(const T& s, T& d, const CloneMap& map) {
        for (const auto& f : fields()) f.copy(&s, &d, map);
    }
    static std::string label(const TypeRegistry* types) {
        std::string out = "{";
        for (const auto& f : fields()) out += (out.size() > 1 ? ", " : "") + f.name + ": " + f.label(types);
        return out + "}";
    }
};

}  // namespace engine
