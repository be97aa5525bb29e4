// The recognizer on any figure. The bytes are read as points of four bytes each (two 16-bit
// coordinates, a quarter pixel a step); the point 0xFFFF,0xFFFF ends a stroke, and 0xFFFE,k puts
// in a point with a special coordinate (NaN, infinities, the largest and smallest floats).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "recognizer_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::gesture::Figure;
    using engine::gesture::Point;
    constexpr float kSpecial[] = {std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::max(),
                                  -std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::denorm_min(),
                                  1e30f};
    Figure figure(1);
    for (size_t i = 0; i + 4 <= size && figure.size() < 64; i += 4) {
        uint16_t a, b;
        std::memcpy(&a, data + i, 2);
        std::memcpy(&b, data + i + 2, 2);
        if (a == 0xFFFF && b == 0xFFFF) {
            figure.emplace_back();
        } else if (a == 0xFFFE) {
            const float v = kSpecial[b % std::size(kSpecial)];
            figure.back().push_back(b & 0x100 ? Point{v, 0.0f} : Point{0.0f, v});
        } else {
            figure.back().push_back(Point{static_cast<float>(a) * 0.25f, static_cast<float>(b) * 0.25f});
        }
    }
    fuzz::checkRecognition(figure);
    return 0;
}
