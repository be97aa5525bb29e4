#pragma once
// A routine handle as a field value, so a component that keeps one can show it: written as
// {"running": bool}, or null for a handle to nothing. A routine is started by code, never by a
// scene file: only null is read. Copies of a component start without the original's routine.

#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/routine.h"

namespace engine {

template <>
struct FieldCodec<RoutineRef> {
    static bool read(const json& j, RoutineRef& v, const FieldContext&, std::string& err) {
        if (!detail::isNull(j)) return err = "a routine is started by the game; only null is read", false;
        v = RoutineRef{};
        return true;
    }
    static void write(const RoutineRef& v, json& out, const FieldContext&) {
        if (v.empty()) return detail::writeNull(out);
        detail::writeObject(out);
        detail::writeBool(detail::member(out, "running"), v.running());
    }
    static void copy(const RoutineRef&, RoutineRef& d, const CloneMap&) { d = RoutineRef{}; }
    static std::string label(const TypeRegistry*) { return "routine"; }
};

}  // namespace engine
