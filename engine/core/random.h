#pragma once
// Seeded random numbers: the same seed gives the same sequence on every machine.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    [[nodiscard]] int Range(int minInclusive, int maxExclusive);
    // A float in [min, max] (both ends inclusive); min when max < min.
    [[nodiscard]] float Range(float min, float max);
    // A float in [0, 1].
    [[nodiscard]] float value() { return Range(0.0f, 1.0f); }

private:
    // splitmix-style 64-bit generator: tiny, fast and identical across standard libraries,
    // unlike the std distributions whose output is implementation-defined.
    struct Gen {
        uint64_t state;
        explicit Gen(uint64_t s) : state(s) {}
        void seed(uint64_t s) { state = s; }
        uint64_t next();
    } gen_;
};

}  // namespace engine
