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
    static bool read(const json& j, LayerMask& v, const FieldContext&, std::string& err);
    static void write(const LayerMask& v, json& out, const FieldContext&);
    static void copy(const LayerMask& s, LayerMask& d, const CloneMap&) { d = s; }
    static std::string label(const TypeRegistry*) { return "layer mask"; }
};

}  // namespace engine
