/*
 * Maps layer numbers to names and back and builds bit masks from names; out-of-range numbers and
 * unknown names are tolerated, not reported.
 */
#include "engine/core/layers.h"

namespace engine {

LayerTable::LayerTable() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void LayerTable::setName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names_[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& LayerTable::name(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names_[static_cast<size_t>(layer)] : none;
}

int LayerTable::index(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them (3 by default).
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

uint32_t LayerTable::mask(std::initializer_list<std::string_view> names) const {
    uint32_t m = 0;
    // With the default names, Water and UI (4 and 5) give 16 + 32 = 48.
    for (auto n : names)
        if (int i = index(n); i >= 0) m |= 1u << i;
    return m;
}

}  // namespace engine
