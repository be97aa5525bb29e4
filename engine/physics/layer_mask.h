#pragma once
// A layer mask as a designer value: the layers a ray cast or a contact test considers.
//
// Scene files write it as an integer of layer bits (9 is layer 0 and layer 3) or as a list of
// layer names and layer numbers (["Enemy", "Obsticles", 3]). Names are kept as written and turned into bits against the
// engine's layer table when the mask is used, since the table belongs to the engine, not the file.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/layers.h"

namespace engine {

struct LayerMask {
    uint32_t bits = 0;
    std::vector<std::string> names;

    // The mask of `bits` and of every named layer the table knows.
    [[nodiscard]] uint32_t value(const LayerTable& table) const {
        uint32_t m = bits;
        for (const auto& n : names)
            if (int i = table.index(n); i >= 0) m |= 1u << i;
        return m;
    }
    // The names the table does not know (for an error line); empty when all resolve.
    [[nodiscard]] std::vector<std::string> unknownNames(const LayerTable& table) const {
        std::vector<std::string> out;
        for (const auto& n : names)
            if (table.index(n) < 0) out.push_back(n);
        return out;
    }
};

template <>
struct FieldCodec<LayerMask> {
    static bool read(const json& j, LayerMask& v, const FieldContext&, std::string& err) {
        if (j.is_number_integer()) {
            const auto n = j.get<int64_t>();
            if (n < 0 || n > static_cast<int64_t>(UINT32_MAX)) return err = "expected a 32-bit layer mask", false;
            v = {static_cast<uint32_t>(n), {}};
            return true;
        }
        if (!j.is_array()) return err = "expected a layer mask (an integer or a list of layer names)", false;
        LayerMask out;
        for (const auto& e : j) {
            if (e.is_number_integer() && e.get<int64_t>() >= 0 && e.get<int64_t>() < LayerTable::kCount) {
                out.bits |= 1u << e.get<int64_t>();
            } else if (e.is_string() && !e.get<std::string>().empty()) {
                out.names.push_back(e.get<std::string>());
            } else {
                return err = "expected layer names or layer numbers 0..31", false;
            }
        }
        v = std::move(out);
        return true;
    }
    static json write(const LayerMask& v, const FieldContext&) {
        if (v.names.empty()) return v.bits;
        json a = json::array();
        for (const auto& n : v.names) a.push_back(n);
        for (int i = 0; i < LayerTable::kCount; ++i)
            if (v.bits & (1u << i)) a.push_back(i);
        return a;
    }
    static void copy(const LayerMask& s, LayerMask& d, const CloneMap&) { d = s; }
};

}  // namespace engine
