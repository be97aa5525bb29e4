/*
 * Sends a table of vibration requests through one Haptics instance on an engine with no window,
 * and checks for each the return value, the text and level of the single log line, and that no
 * rumble is reported.
 */
#include "engine/haptics/haptics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"

namespace engine::haptics {
namespace {

TEST(Haptics, EachVibrationWritesOneLogLine) {
    Engine engine;  // headless: nothing but the log line
    auto log = std::make_shared<CaptureSink>();
    engine.log().addSink(log);
    auto& haptics = Haptics::install(engine);
    EXPECT_EQ(&Haptics::install(engine), &haptics);

    struct Case {
        float amplitude, frequency, duration;
        bool ok;
        const char* line;
    };
    // Amplitude is clamped to 0..1, so 3 is logged as 1 and -1 as 0, while a negative duration or
    // a NaN amplitude is refused and logged as given.
    const Case cases[] = {
        {0.5f, 0.0f, 0.2f, true, "Haptics: vibrate amplitude=0.5 frequency=0 duration=0.2"},
        {3.0f, 150.0f, 1.0f, true, "Haptics: vibrate amplitude=1 frequency=150 duration=1"},
        {-1.0f, 0.0f, 0.0f, true, "Haptics: vibrate amplitude=0 frequency=0 duration=0"},
        {0.5f, 0.0f, -1.0f, false, "Haptics: cannot vibrate amplitude=0.5 frequency=0 duration=-1"},
        {NAN, 0.0f, 1.0f, false, "Haptics: cannot vibrate amplitude=nan frequency=0 duration=1"},
    };
    for (const auto& c : cases) {
        log->clear();
        EXPECT_EQ(haptics.Vibrate(c.amplitude, c.frequency, c.duration), c.ok) << c.line;
        // This asserts because the checks below index records()[0].
        ASSERT_EQ(log->records().size(), 1u) << c.line;
        EXPECT_EQ(log->records()[0].text, c.line);
        EXPECT_EQ(log->records()[0].level, c.ok ? LogLevel::Info : LogLevel::Error);
        EXPECT_FALSE(haptics.lastRumbled());
    }
}

}  // namespace
}  // namespace engine::haptics
