/*
 * Draws integers and floats from one 64-bit state, so both kinds of call advance the same sequence
 * and their order affects the results.
 */
#include "engine/core/random.h"

namespace engine {

uint64_t Random::Gen::next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the full int range would overflow int. Range(-2, 3) has span 5
    // and yields -2 to 2.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(gen_.next() % span));
}

float Random::Range(float min, float max) {
    // Negated so that a NaN bound also returns min.
    if (!(max > min)) return min;
    // 24 random bits give every float step of [0, 1] with both ends reachable.
    const double unit = static_cast<double>(gen_.next() >> 40) / static_cast<double>((1u << 24) - 1);
    return static_cast<float>(min + (max - min) * unit);
}

}  // namespace engine
