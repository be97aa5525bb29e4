/*
 * Checks what the log does with lines written before an output is attached: they are held back, up
 * to a limit, and replayed to a sink when it is added. CaptureSink stores what reaches it, so the
 * tests can read back text, level and frame.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

using engine::CaptureSink;
using engine::Log;

TEST(Log, LinesWrittenBeforeAnySinkReachEverySinkAttachedLaterInOrder) {
    Log log;
    int64_t frame = 0;
    log.setClock([&] { return std::make_pair(frame, 0.0); });
    log.error("Settings: the store is corrupt");
    log.info("second");
    auto first = std::make_shared<CaptureSink>();
    auto second = std::make_shared<CaptureSink>();
    log.addSink(first);
    log.addSink(second);
    // The clock lambda reads frame by reference, so a line logged from here on is stamped 3
    // without a second setClock.
    frame = 3;
    log.info("live");
    for (const auto& sink : {first, second}) {
        EXPECT_EQ(sink->texts(), (std::vector<std::string>{"Settings: the store is corrupt", "second", "live"}));
        EXPECT_EQ(sink->records()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(sink->records()[0].frame, 0);
        EXPECT_EQ(sink->records()[2].frame, 3);
    }
    auto late = std::make_shared<CaptureSink>();
    log.addSink(late);  // the start-up lines, but not the live ones it missed
    EXPECT_EQ(late->texts(), (std::vector<std::string>{"Settings: the store is corrupt", "second"}));
}

TEST(Log, AnUnattachedLogKeepsABoundedBacklogAndSaysWhatItDropped) {
    Log log;
    for (size_t i = 0; i < Log::kBacklogLimit + 5; ++i) log.info("line " + std::to_string(i));
    auto sink = std::make_shared<CaptureSink>();
    log.addSink(sink);
    // kBacklogLimit lines plus one closing record: with 5 lines too many, the oldest stay and the
    // surplus is merely counted.
    ASSERT_EQ(sink->records().size(), Log::kBacklogLimit + 1);
    EXPECT_EQ(sink->records().front().text, "line 0");
    EXPECT_EQ(sink->records().back().text, "Log: 5 more lines written before any output was attached were dropped");
    EXPECT_EQ(sink->records().back().level, engine::LogLevel::Error);
}
