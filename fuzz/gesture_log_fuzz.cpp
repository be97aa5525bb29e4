// The gesture log reader on any text: a log it accepts has finite points that a float holds and
// either no times or one non-decreasing, finite time per point; its stroke is then recognised.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/gesture/gesture_log.h"
#include "recognizer_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::gesture;
    const GestureLogLoad load =
        ParseGestureLog(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml");
    if (!load.ok()) return 0;
    const GestureSample& s = load.sample;
    for (const Point& p : s.points) FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y), "an accepted point is finite");
    FUZZ_CHECK(s.times.empty() || s.times.size() == s.points.size(), "no times, or one a point");
    for (size_t i = 0; i < s.times.size(); ++i) {
        FUZZ_CHECK(std::isfinite(s.times[i]), "an accepted time is finite");
        FUZZ_CHECK(i == 0 || s.times[i] >= s.times[i - 1], "times do not go back");
    }
    if (!s.times.empty())
        FUZZ_CHECK(s.times.back() - s.times.front() <= kMaxFigureSeconds * 1000.0, "a log spans a bounded time");
    fuzz::checkRecognition(Figure{s.points});
    return 0;
}
