/*
 * Converts a LayerMask to and from JSON, carrying layer names through as text because no layer
 * table is consulted here.
 */
#include "engine/physics/layer_mask.h"

#include <nlohmann/json.hpp>

namespace engine {

bool FieldCodec<LayerMask>::read(const json& j, LayerMask& v, const FieldContext&, std::string& err) {
    if (j.is_number_integer()) {
        const auto n = j.get<int64_t>();
        if (n < 0 || n > static_cast<int64_t>(UINT32_MAX)) return err = "expected a 32-bit layer mask", false;
        v = {static_cast<uint32_t>(n), {}};
        return true;
    }
    if (!j.is_array()) return err = "expected a layer mask (an integer or a list of layer names)", false;
    // Filled apart from `v`, so a bad entry halfway through the list leaves the caller's mask as
    // it was.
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

void FieldCodec<LayerMask>::write(const LayerMask& v, json& out, const FieldContext&) {
    if (v.names.empty()) {
        out = v.bits;
        return;
    }
    // Names come first, then numbers in rising order: [3, "Enemy", 0] reads as bits 9 plus one
    // name and is written back as ["Enemy", 0, 3].
    out = json::array();
    for (const auto& n : v.names) out.push_back(n);
    for (int i = 0; i < LayerTable::kCount; ++i)
        if (v.bits & (1u << i)) out.push_back(i);
}

}  // namespace engine
