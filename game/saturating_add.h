#pragma once
// Coin balances, streaks and counters held in the settings store are 32-bit: sums stop at the
// limits instead of wrapping round to the other sign.

#include <algorithm>
#include <cstdint>
#include <limits>

// a + b, held within the 32-bit range.
[[nodiscard]] inline int32_t saturatingAdd(int32_t a, int64_t b) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // b is clamped first, so the sum never leaves 64 bits.
    const int64_t sum = static_cast<int64_t>(a) + std::clamp<int64_t>(b, lo * 2, hi * 2);
    return static_cast<int32_t>(std::clamp(sum, lo, hi));
}
