#pragma once
// Optional names of an enumeration's values, for scene files, the runner and the type reference:
// with them an enum field reads and writes its values by name (or by index), without them as
// integers.
//
//   template <>
//   struct engine::EnumNames<Mode> {
//       static constexpr bool defined = true;
//       static constexpr std::array<std::string_view, 2> names{"Off", "On"};  // in value order, from 0
//   };

#include <array>
#include <string_view>

namespace engine {

template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

}  // namespace engine
