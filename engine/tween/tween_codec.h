#pragma once
// Tween and sequence handles as field values, so a component that keeps one can show it: written
// as {"active": bool, "playing": bool, "elapsed": seconds}, or null for a handle to nothing. A
// handle is made by code, never by a scene file: only null is read. Copies of a component start
// without the original's tween.

#include <string>

#include "engine/core/field_codec.h"
#include "engine/tween/tween.h"

namespace engine {

template <class T>
requires std::is_base_of_v<Tween, T>
struct FieldCodec<T> {
    static bool read(const json& j, T& v, const FieldContext&, std::string& err) {
        if (!detail::isNull(j)) return err = "a tween is started by the game; only null is read", false;
        v = T{};
        return true;
    }
    static void write(const T& v, json& out, const FieldContext&) {
        if (!v.isActive()) return detail::writeNull(out);
        detail::writeObject(out);
        detail::writeBool(detail::member(out, "active"), true);
        detail::writeBool(detail::member(out, "playing"), v.isPlaying());
        detail::writeNumber(detail::member(out, "elapsed"), v.elapsed());
    }
    static void copy(const T&, T& d, const CloneMap&) { d = T{}; }
    static std::string label(const TypeRegistry*) { return "tween"; }
};

}  // namespace engine
