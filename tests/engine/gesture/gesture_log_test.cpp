#include "engine/gesture/gesture_log.h"

#include <gtest/gtest.h>

namespace engine::gesture {
namespace {

TEST(GestureLog, ReadsNameSubjectSpeedAndPoints) {
    const char* xml =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
        "<Gesture Name=\"left_sq_bracket07\" Subject=\"3\" Speed=\"fast\" Number=\"7\" NumPts=\"3\">\n"
        "  <Point X=\"120\" Y=\"156\" T=\"10169890\" />\n"
        "  <Point X=\"117.5\" Y=\"153\" T=\"10169898\"/>\n"
        "  <Point T=\"10169906\" Y=\"-2\" X=\"115\" />\n"
        "</Gesture>\n";
    const GestureLogLoad load = ParseGestureLog(xml, "fixture.xml");
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.sample.name, "left_sq_bracket07");
    EXPECT_EQ(load.sample.className, "left_sq_bracket");
    EXPECT_EQ(load.sample.subject, 3);
    EXPECT_EQ(load.sample.speed, "fast");
    ASSERT_EQ(load.sample.points.size(), 3u);
    EXPECT_EQ(load.sample.points[1], (Point{117.5f, 153.0f}));
    EXPECT_EQ(load.sample.points[2], (Point{115.0f, -2.0f}));
    EXPECT_DOUBLE_EQ(load.sample.times[2], 10169906.0);
}

TEST(GestureLog, BrokenLogsNameTheSourceAndTheProblem) {
    struct Case {
        const char* xml;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"<Point X=\"1\" Y=\"2\" />", "no <Gesture> element"},
        {"<Gesture Subject=\"1\"><Point X=\"1\" Y=\"2\" /></Gesture>", "<Gesture> has no Name"},
        {"<Gesture Name=\"x01\"></Gesture>", "no <Point> elements"},
        {"<Gesture Name=\"x01\"><Point X=\"1\" Y=\"a\" /></Gesture>", "<Point> 0 lacks numeric X and Y"},
        {"<Gesture Name=\"x01\"><Point X=\"1\" Y=\"2\" /><Point X=\"1\"", "a tag is not closed"},
    };
    for (const Case& c : cases) {
        const GestureLogLoad load = ParseGestureLog(c.xml, "bad.xml");
        EXPECT_FALSE(load.ok()) << c.xml;
        EXPECT_NE(load.error.find("gesture log: bad.xml: "), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.message), std::string::npos) << load.error;
    }
}

}  // namespace
}  // namespace engine::gesture
