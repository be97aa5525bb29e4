/*
 * Reads, writes, copies and labels a std::array field by handing each element to the codec of its
 * own type. Reading is all or nothing: a wrong length or one bad element fails the whole field.
 */
#pragma once
// Fixed-size arrays as field values: written as a JSON array of exactly N elements, so a scene
// file cannot change how many a component keeps.

#include <array>
#include <cstddef>
#include <string>

#include "engine/core/field_codec.h"

namespace engine {

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static bool read(const json& j, std::array<T, N>& v, const FieldContext& ctx, std::string& err) {
        const std::string what = "an array of " + std::to_string(N) + " values";
        std::vector<const json*> items;
        if (!detail::readArray(j, items, err, what)) return false;
        if (items.size() != N) return err = "expected " + what, false;
        // Elements are read into a copy, so a failure part way leaves v as it was.
        std::array<T, N> out = v;
        for (size_t i = 0; i < N; ++i) {
            if (!FieldCodec<T>::read(*items[i], out[i], ctx, err)) {
                // Nested arrays build up a path: a bad first element inside the second array reads
                // "[1]: [0]: ...".
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        }
        v = out;
        return true;
    }
    static void write(const std::array<T, N>& v, json& out, const FieldContext& ctx) {
        detail::writeArray(out);
        for (const auto& e : v) FieldCodec<T>::write(e, detail::appendItem(out), ctx);
    }
    static void copy(const std::array<T, N>& s, std::array<T, N>& d, const CloneMap& map) {
        for (size_t i = 0; i < N; ++i) FieldCodec<T>::copy(s[i], d[i], map);
    }
    static std::string label(const TypeRegistry* types) {
        return "array of " + std::to_string(N) + " " + FieldCodec<T>::label(types);
    }
};

}  // namespace engine
