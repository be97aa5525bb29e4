#pragma once
// Easing curves: map the linear progress t in [0, 1] of a tween to the eased progress. Every
// curve gives 0 at t = 0 and 1 at t = 1; the Back and Elastic kinds overshoot in between.

#include <array>
#include <string_view>

#include "engine/core/field_codec.h"

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress of `t` (clamped to [0, 1]).
[[nodiscard]] float evaluateEase(Ease ease, float t);

template <>
struct EnumNames<Ease> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 28> names{
        "Linear",    "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",   "OutCubic",  "InOutCubic",
        "InQuart",   "OutQuart",  "InOutQuart", "InSine",       "OutSine",   "InOutSine", "InExpo",
        "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",      "InOutCirc", "InBack",    "OutBack",
        "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce"};
};

}  // namespace engine
