#pragma once
// The three axes of a transform, shared by the services that name one (a capsule's axis, a tween
// along one axis), so a file may use both.

#include <array>
#include <string_view>

#include "engine/core/enum_names.h"

namespace engine {

enum class Axis { X, Y, Z };

template <>
struct EnumNames<Axis> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
};

}  // namespace engine
