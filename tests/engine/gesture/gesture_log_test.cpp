/*
 * Feeds gesture logs to ParseGestureLog as text in memory, so no files are needed. The second
 * argument is just a name for the source, which comes back in error messages. A good log yields a
 * sample with its name, class, subject, speed, points and times; a bad one yields an error that
 * names the source and the faulty element.
 */
#include "engine/gesture/gesture_log.h"

#include <gtest/gtest.h>

namespace engine::gesture {
namespace {

TEST(GestureLog, ReadsNameSubjectSpeedAndPoints) {
    // The text starts with a UTF-8 byte order mark, and its points differ in attribute order,
    // decimals and the space before the closing slash, none of which may matter to the parser.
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
    // The class is the name without its trailing number, which is how repeated drawings of one
    // figure are grouped.
    EXPECT_EQ(load.sample.className, "left_sq_bracket");
    EXPECT_EQ(load.sample.subject, 3);
    EXPECT_EQ(load.sample.speed, "fast");
    ASSERT_EQ(load.sample.points.size(), 3u);
    EXPECT_EQ(load.sample.points[1], (Point{117.5f, 153.0f}));
    EXPECT_EQ(load.sample.points[2], (Point{115.0f, -2.0f}));
    // Times stay as the log has them, in milliseconds from an arbitrary start; they are not
    // shifted to begin at 0.
    EXPECT_DOUBLE_EQ(load.sample.times[2], 10169906.0);
}

TEST(GestureLog, BrokenLogsNameTheSourceAndTheProblem) {
    struct Case {
        const char* xml;
        const char* message;
    };
    // Each message is a fragment of the expected error, enough to show that the right check fired.
    // Points are counted from 0, so "<Point> 1" is the second. In the time span case, 1e300 - 5
    // milliseconds divided by 1000 gives the 1e+297 s of the message.
    const std::vector<Case> cases = {
        {"<Point X=\"1\" Y=\"2\" />", "no <Gesture> element"},
        {"<Gesture Subject=\"1\"><Point X=\"1\" Y=\"2\" /></Gesture>", "<Gesture> has no Name"},
        {"<Gesture Name=\"x01\"></Gesture>", "no <Point> elements"},
        {"<Gesture Name=\"x01\"><Point X=\"1\" Y=\"a\" /></Gesture>", "<Point> 0 lacks numeric X and Y"},
        {"<Gesture Name=\"x01\"><Point X=\"1\" Y=\"2\" /><Point X=\"1\"", "a tag is not closed"},
        // Numbers out of range, which once became undefined conversions or NaN figures.
        {"<Gesture Name=\"x01\" Subject=\"1e300\"><Point X=\"1\" Y=\"2\" /></Gesture>",
         "Subject \"1e300\" is not a whole number"},
        {"<Gesture Name=\"x01\" Subject=\"nan\"><Point X=\"1\" Y=\"2\" /></Gesture>", "Subject \"nan\""},
        {"<Gesture Name=\"x01\" Subject=\"99999999999\"><Point X=\"1\" Y=\"2\" /></Gesture>", "Subject"},
        {"<Gesture Name=\"x01\"><Point X=\"nan\" Y=\"2\" /></Gesture>",
         "<Point> 0: X \"nan\" and Y \"2\" must be finite"},
        {"<Gesture Name=\"x01\"><Point X=\"1\" Y=\"2\" /><Point X=\"1\" Y=\"inf\" /></Gesture>", "<Point> 1: X"},
        {"<Gesture Name=\"x01\"><Point X=\"1e300\" Y=\"2\" /></Gesture>", "within float range"},
        // Times: all or none, finite, never going back, within a minute.
        {"<Gesture Name=\"x01\"><Point X=\"1\" Y=\"2\" T=\"nan\" /></Gesture>", "<Point> 0: T \"nan\" is not a finite"},
        {"<Gesture Name=\"x01\"><Point X=\"1\" Y=\"2\" T=\"5\" /><Point X=\"2\" Y=\"2\" T=\"1e300\" /></Gesture>",
         "the points' times span 1e+297 s; a figure takes at most 60 s"},
        {"<Gesture Name=\"x01\"><Point X=\"1\" Y=\"2\" T=\"5\" /><Point X=\"2\" Y=\"2\" T=\"4\" /></Gesture>",
         "<Point> 1: T \"4\" is earlier than the point before"},
        {"<Gesture Name=\"x01\"><Point X=\"1\" Y=\"2\" T=\"5\" /><Point X=\"2\" Y=\"2\" /></Gesture>",
         "1 of 2 <Point> elements have a T"},
    };
    for (const Case& c : cases) {
        const GestureLogLoad load = ParseGestureLog(c.xml, "bad.xml");
        EXPECT_FALSE(load.ok()) << c.xml;
        // Prefix and problem are checked apart, so both must be present, whatever stands between
        // them.
        EXPECT_NE(load.error.find("gesture log: bad.xml: "), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.message), std::string::npos) << load.error;
    }
}

TEST(GestureLog, ALogWithoutTimesHasNone) {
    const GestureLogLoad load =
        ParseGestureLog("<Gesture Name=\"v02\"><Point X=\"0\" Y=\"0\" /><Point X=\"5\" Y=\"9\" /></Gesture>", "m");
    ASSERT_TRUE(load.ok()) << load.error;
    // A log without a Subject is valid and gets 0.
    EXPECT_EQ(load.sample.subject, 0);
    EXPECT_EQ(load.sample.points.size(), 2u);
    // Missing times leave the vector empty instead of filling it with zeros, so code that plays
    // the sample can tell that it has to supply its own pace.
    EXPECT_TRUE(load.sample.times.empty());
}

}  // namespace
}  // namespace engine::gesture
