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
        if (!j.is_array() || j.size() != N) return err = "expected an array of " + std::to_string(N) + " values", false;
        std::array<T, N> out = v;
        for (size_t i = 0; i < N; ++i) {
            if (!FieldCodec<T>::read(j[i], out[i], ctx, err)) {
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        }
        v = out;
        return true;
    }
    static json write(const std::array<T, N>& v, const FieldContext& ctx) {
        json a = json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::write(e, ctx));
        return a;
    }
    static void copy(const std::array<T, N>& s, std::array<T, N>& d, const CloneMap& map) {
        for (size_t i = 0; i < N; ++i) FieldCodec<T>::copy(s[i], d[i], map);
    }
};

}  // namespace engine
