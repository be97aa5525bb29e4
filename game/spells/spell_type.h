#pragma once
// The spells, as the figures name them: a figure whose pattern id is exactly one of these names
// selects that spell (Custom never: its name marks the obstacle answers).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/field_codec.h"

enum class SpellType : int32_t { None = 0, DefaultAttack = 1, Lighting = 2, Water = 3, Fire = 4, Move = 5, Custom = 6 };

template <>
struct engine::EnumNames<SpellType> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 7> names{"None", "DefaultAttack", "Lighting", "Water",
                                                           "Fire", "Move",          "Custom"};
};

// The value whose name is exactly `name` (case-sensitive), or nothing.
[[nodiscard]] inline std::optional<SpellType> SpellTypeFromName(std::string_view name) {
    const auto& names = engine::EnumNames<SpellType>::names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<SpellType>(i);
    return std::nullopt;
}

// The value's name; "" for a value outside the enumeration.
[[nodiscard]] inline std::string_view SpellTypeName(SpellType s) {
    const auto i = static_cast<size_t>(s);
    const auto& names = engine::EnumNames<SpellType>::names;
    return i < names.size() ? names[i] : std::string_view{};
}
