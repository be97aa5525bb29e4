#pragma once
// How a field value of a given C++ type reads from and writes to JSON, and copies when a template
// is instantiated. References to objects and components are written as paths within their file
// ("/Root/Child") or as template names ("@Fireball"); copies inside an instantiated hierarchy are
// remapped to the new objects.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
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
std::shared_ptr<Component> componentOn(SceneObject& o, const std::function<bool(Component&)>& is);
std::string componentPath(const Component& c, const FieldContext& ctx);
SceneObject& ownerOf(const Component& c);

// A reference value: null (out stays empty) or a path resolved through the context.
inline bool resolveReference(const json& j, const FieldContext& ctx, std::shared_ptr<SceneObject>& out,
                             std::string& err) {
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_string()) return err = "expected an object path or null", false;
    out = ctx.resolve(j.get<std::string>(), err);
    return out != nullptr;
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
};

template <>
struct FieldCodec<bool> {
    static bool read(const json& j, bool& v, const FieldContext&, std::string& err) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer())
            v = j.get<int64_t>() != 0;
        else
            return err = "expected a bool", false;
        return true;
    }
    static json write(const bool& v, const FieldContext&) { return v; }
    static void copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

namespace detail {
// A JSON integer within [lo, hi] (the range of the field's type), else a message naming the range.
inline bool readIntegerIn(const json& j, int64_t lo, uint64_t hi, const char* typeName, int64_t& out,
                          std::string& err) {
    if (!j.is_number_integer()) return err = "expected an integer", false;
    bool inRange;
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        inRange = u <= hi;
        out = static_cast<int64_t>(u);
    } else {
        out = j.get<int64_t>();
        inRange = out >= lo && (out < 0 || static_cast<uint64_t>(out) <= hi);
    }
    if (!inRange)
        return err = j.dump() + " is out of range for " + typeName + " (" + std::to_string(lo) + " to " +
                     std::to_string(hi) + ")",
               false;
    return true;
}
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
// Any JSON number for double; for float only those a float can hold.
template <class T>
bool readFloat(const json& j, T& v, std::string& err) {
    if (!j.is_number()) return err = "expected a number", false;
    const double d = j.get<double>();
    if constexpr (std::is_same_v<T, float>) {
        if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return err = j.dump() + " is out of range for float", false;
    }
    v = static_cast<T>(d);
    return true;
}
}  // namespace detail

// Numbers: integer fields take JSON integers within their type's range, floating-point fields any
// number their type can hold.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(const json& j, T& v, const FieldContext&, std::string& err) {
        if constexpr (std::is_integral_v<T>) {
            int64_t n = 0;
            if (!detail::readIntegerIn(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                       detail::integerName<T>(), n, err))
                return false;
            v = static_cast<T>(n);
            return true;
        } else {
            return detail::readFloat(j, v, err);
        }
    }
    static json write(const T& v, const FieldContext&) { return v; }
    static void copy(const T& s, T& d, const CloneMap&) { d = s; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool read(const json& j, E& v, const FieldContext&, std::string& err) {
        if (j.is_number_integer()) {
            using U = std::underlying_type_t<E>;
            int64_t n = 0;
            if constexpr (EnumNames<E>::defined) {
                const auto last = static_cast<uint64_t>(EnumNames<E>::names.size()) - 1;
                if (!detail::readIntegerIn(j, 0, last, "", n, err))
                    return err = j.dump() + " is not a value of the enumeration (0 to " + std::to_string(last) + ")",
                           false;
            } else if (!detail::readIntegerIn(j, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(),
                                              detail::integerName<U>(), n, err)) {
                return false;
            }
            v = static_cast<E>(n);
            return true;
        }
        if constexpr (EnumNames<E>::defined) {
            if (j.is_string()) {
                const auto s = j.get<std::string>();
                for (size_t i = 0; i < EnumNames<E>::names.size(); ++i) {
                    if (EnumNames<E>::names[i] == s) {
                        v = static_cast<E>(i);
                        return true;
                    }
                }
                return err = "unknown value '" + s + "'", false;
            }
        }
        return err = "expected an enumeration value", false;
    }
    static json write(const E& v, const FieldContext&) {
        if constexpr (EnumNames<E>::defined) {
            const auto i = static_cast<size_t>(v);
            if (i < EnumNames<E>::names.size()) return std::string(EnumNames<E>::names[i]);
        }
        return static_cast<int64_t>(v);
    }
    static void copy(const E& s, E& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static bool read(const json& j, std::string& v, const FieldContext&, std::string& err) {
        if (!j.is_string()) return err = "expected a string", false;
        v = j.get<std::string>();
        return true;
    }
    static json write(const std::string& v, const FieldContext&) { return v; }
    static void copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool read(const json& j, V& v, const FieldContext&, std::string& err) {
        if (!j.is_array() || j.size() != static_cast<size_t>(N))
            return err = "expected an array of " + std::to_string(N) + " numbers", false;
        for (int i = 0; i < N; ++i) {
            if (!j[static_cast<size_t>(i)].is_number())
                return err = "expected an array of " + std::to_string(N) + " numbers", false;
            if (!detail::readFloat(j[static_cast<size_t>(i)], v[i], err))
                return err = "[" + std::to_string(i) + "]: " + err, false;
        }
        return true;
    }
    static json write(const V& v, const FieldContext&) {
        json a = json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void copy(const V& s, V& d, const CloneMap&) { d = s; }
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
        if (!detail::resolveReference(j, ctx, o, err)) return false;
        v = o ? Ref<SceneObject>(o) : Ref<SceneObject>();
        return true;
    }
    static json write(const Ref<SceneObject>& v, const FieldContext& ctx) {
        auto* o = v.get();
        return o ? json(ctx.pathOf(*o)) : json(nullptr);
    }
    static void copy(const Ref<SceneObject>& s, Ref<SceneObject>& d, const CloneMap& map) {
        auto it = map.objects.find(s.get());
        d = it != map.objects.end() ? Ref<SceneObject>(it->second) : s;
    }
};

// A reference to a component: written as the path of its object; reads the first component of
// the field's type on that object.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool read(const json& j, Ref<T>& v, const FieldContext& ctx, std::string& err) {
        std::shared_ptr<SceneObject> o;
        if (!detail::resolveReference(j, ctx, o, err)) return false;
        if (!o) {
            v.reset();
            return true;
        }
        auto c = detail::componentOn(*o, [](Component& c) {
            if constexpr (std::is_same_v<T, Component>)
                return true;
            else
                return dynamic_cast<T*>(&c) != nullptr;
        });
        if (!c)
            return err = "no " + detail::typeLabel(ctx.types, typeid(T)) + " on '" + j.get<std::string>() + "'", false;
        v = Ref<T>(std::dynamic_pointer_cast<T>(c));
        return true;
    }
    static json write(const Ref<T>& v, const FieldContext& ctx) {
        auto* c = v.get();
        return c ? json(detail::componentPath(*c, ctx)) : json(nullptr);
    }
    static void copy(const Ref<T>& s, Ref<T>& d, const CloneMap& map) {
        auto it = map.components.find(s.get());
        d = it != map.components.end() ? Ref<T>(std::dynamic_pointer_cast<T>(it->second)) : s;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool read(const json& j, std::vector<T>& v, const FieldContext& ctx, std::string& err) {
        if (!j.is_array()) return err = "expected an array", false;
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::read(j[i], out[i], ctx, err)) {
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
    static json write(const std::vector<T>& v, const FieldContext& ctx) {
        json a = json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::write(e, ctx));
        return a;
    }
    static void copy(const std::vector<T>& s, std::vector<T>& d, const CloneMap& map) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(s[i], d[i], map);
    }
};

// One field of a described struct or a component type, type-erased over the declaring class.
struct FieldInfo {
    std::string name;
    std::function<bool(void*, const json&, const FieldContext&, std::string&)> read;
    std::function<json(const void*, const FieldContext&)> write;
    std::function<void(const void*, void*, const CloneMap&)> copy;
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
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](void* o, const json& j, const FieldContext& ctx, std::string& err) {
        return FieldCodec<V>::read(j, static_cast<C*>(o)->*member, ctx, err);
    };
    f.write = [member](const void* o, const FieldContext& ctx) {
        return FieldCodec<V>::write(static_cast<const C*>(o)->*member, ctx);
    };
    f.copy = [member](const void* s, void* d, const CloneMap& map) {
        FieldCodec<V>::copy(static_cast<const C*>(s)->*member, static_cast<C*>(d)->*member, map);
    };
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
        if (!j.is_object()) return err = "expected an object", false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = nullptr;
            for (const auto& c : fields())
                if (c.name == it.key()) f = &c;
            if (!f) return err = "unknown field '" + it.key() + "'", false;
            if (!f->read(&v, it.value(), ctx, err)) {
                err = it.key() + ": " + err;
                return false;
            }
        }
        return true;
    }
    static json write(const T& v, const FieldContext& ctx) {
        json o = json::object();
        for (const auto& f : fields()) o[f.name] = f.write(&v, ctx);
        return o;
    }
    static void copy(const T& s, T& d, const CloneMap& map) {
        for (const auto& f : fields()) f.copy(&s, &d, map);
    }
};

}  // namespace engine
