/*
 * Reads sprite descriptions from project JSON, paints them and probes the pixels. The reading
 * tests compare the parsed fields and the exact log texts, and show that a bad entry costs only
 * itself. The painting tests send one description through pictureOf and paintSprite, then look at
 * single pixels or scan the whole image. No window or engine is needed, since the pictures are
 * painted into plain memory.
 */
#include "engine/render/sprite_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine::render {
namespace {

// Wraps one description as the sole sprite of a project and expects it to read without a log
// entry. If nothing was read, a default picture is returned, so the test records the failure and
// goes on instead of using an empty map.
SpritePicture pictureOf(const char* json) {
    Log log;
    auto sink = std::make_shared<CaptureSink>();
    log.addSink(sink);
    const auto pictures =
        readSpritePictures(nlohmann::json::parse(std::string(R"({"sprites": {"p": )") + json + "}}"), log);
    EXPECT_TRUE(sink->records().empty()) << json;
    return pictures.empty() ? SpritePicture{} : pictures.begin()->second;
}

// The pixel at a fraction of the picture's width and height.
glm::u8vec4 at(const Image8& img, float fx, float fy) {
    // Truncates to a pixel index, so 0.02 of 64 is 1.28 and gives pixel 1. A fraction of 1 would
    // give index 64, one past the end, and is clamped to 63.
    return img.at(std::clamp(static_cast<int>(fx * static_cast<float>(img.width)), 0, img.width - 1),
                  std::clamp(static_cast<int>(fy * static_cast<float>(img.height)), 0, img.height - 1));
}

TEST(SpritePictures, ReadFromTheProject) {
    Log log;
    auto sink = std::make_shared<CaptureSink>();
    log.addSink(sink);
    const auto pictures = readSpritePictures(nlohmann::json::parse(R"({"sprites": {
        "comment": "a note",
        "Frame": {"shape": "frame", "size": [320, 180], "color": [0.8, 0, 0, 1], "width": 0.3, "blotches": 4},
        "Glow": {"shape": "glow", "inner": 0.2, "outer": 0.9, "rays": 12},
        "Off": {"shape": "switch", "knob": "left"},
        "Dot": {"shape": "disc"}}})"),
                                             log);
    EXPECT_TRUE(sink->records().empty());
    // Five keys go in and four pictures come out: the "comment" text is passed over without a log
    // entry.
    ASSERT_EQ(pictures.size(), 4u);
    const SpritePicture& frame = pictures.at("Frame");
    EXPECT_EQ(frame.shape, SpritePicture::Shape::Frame);
    EXPECT_EQ(frame.size, glm::ivec2(320, 180));
    EXPECT_FLOAT_EQ(frame.width, 0.3f);
    EXPECT_EQ(frame.blotches, 4);
    EXPECT_EQ(frame.color, glm::vec4(0.8f, 0, 0, 1));
    // A picture that gives no colour is opaque white, which the painting tests below rely on.
    EXPECT_EQ(pictures.at("Dot").color, glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(pictures.at("Glow").outer, 0.9f);
    EXPECT_EQ(pictures.at("Glow").rays, 12);
    EXPECT_FALSE(pictures.at("Off").knobRight);
    EXPECT_EQ(pictures.at("Dot").size, glm::ivec2(128, 128));  // the default size
    // A project without a "sprites" key is allowed and gives no pictures.
    EXPECT_TRUE(readSpritePictures(nlohmann::json::object(), log).empty());
}

TEST(SpritePictures, AMalformedPictureIsReportedAndLeftOut) {
    struct Case {
        const char* picture;
        const char* problem;
    };
    // Values are refused, not repaired: 8.5 is not rounded, 4096 is not cut to 1024 and a colour
    // without alpha is not filled in. Keys are checked against the shape too, so a width of 0.2,
    // fine for a frame, is an error on a disc.
    const std::vector<Case> cases = {
        {R"(3)", "expected an object"},
        {R"({"size": [8, 8]})",
         "\"shape\" must be one of \"disc\", \"frame\", \"glow\", \"switch\", \"rounded\", \"hand\""},
        {R"({"shape": "star"})",
         "\"shape\" must be one of \"disc\", \"frame\", \"glow\", \"switch\", \"rounded\", \"hand\""},
        {R"({"shape": "disc", "size": [0, 8]})", "\"size\" must be [width, height] in whole pixels from 1 to 1024"},
        {R"({"shape": "disc", "size": [8.5, 8]})", "\"size\" must be [width, height] in whole pixels from 1 to 1024"},
        {R"({"shape": "disc", "size": [4096, 8]})", "\"size\" must be [width, height] in whole pixels from 1 to 1024"},
        {R"({"shape": "disc", "color": [1, 0, 0]})", "\"color\" must be [r, g, b, a] of numbers from 0 to 1"},
        {R"({"shape": "disc", "width": 0.2})", "\"width\" is a key of a \"frame\", not of a \"disc\""},
        {R"({"shape": "frame", "width": 0.6})", "\"width\" must be a number from 0.01 to 0.4"},
        {R"({"shape": "frame", "blotches": -1})", "\"blotches\" must be a whole number from 0 to 32"},
        {R"({"shape": "glow", "inner": 0.8, "outer": 0.5})", "\"inner\" must be below \"outer\""},
        {R"({"shape": "switch", "knob": "up"})", "\"knob\" must be \"left\" or \"right\""},
        {R"({"shape": "rounded", "radius": "round"})", "\"radius\" must be a number from 0 to 0.5"},
        {R"({"shape": "hand", "colour": [1, 1, 1, 1]})", "unknown key \"colour\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // A new log for each case, so the list of texts compared below belongs to this picture
        // alone.
        Log log;
        auto sink = std::make_shared<CaptureSink>();
        log.addSink(sink);
        // The bad picture has a good neighbour, to show that one mistake does not cost the project
        // its other pictures.
        const auto project = nlohmann::json::parse(std::string(R"({"sprites": {"Bad": )") + c.picture +
                                                   R"(, "Good": {"shape": "disc"}}})");
        const auto pictures = readSpritePictures(project, log);
        EXPECT_EQ(pictures.size(), 1u);
        EXPECT_TRUE(pictures.contains("Good"));
        // Comparing the whole list also proves that a bad picture gives exactly one message and
        // the good one none.
        EXPECT_EQ(sink->texts(),
                  std::vector<std::string>{std::string("Render: sprite \"Bad\": ") + c.problem + "; it is left out"});
    }
    Log log;
    auto sink = std::make_shared<CaptureSink>();
    log.addSink(sink);
    // When the block itself has the wrong type there are no names to report, so one message covers
    // all of it.
    EXPECT_TRUE(readSpritePictures(nlohmann::json::parse(R"({"sprites": []})"), log).empty());
    EXPECT_EQ(sink->texts(), std::vector<std::string>{
                                 "Render: project \"sprites\" must be an object of named pictures; images draw flat"});
}

// Where each shape is clear and where it is opaque, at fractions of the picture.
TEST(SpritePictures, PaintedShapesAreClearAndOpaqueWhereTheyShouldBe) {
    struct Probe {
        const char* picture;
        glm::vec2 at;
        // Both bounds are inclusive: 0 to 0 means fully clear, 255 to 255 fully opaque, and a
        // wider range leaves room for soft edges.
        int minAlpha, maxAlpha;
    };
    const char* bloody = R"({"shape": "frame", "size": [320, 180], "width": 0.24, "blotches": 12})";
    const char* glow = R"({"shape": "glow", "size": [256, 144], "inner": 0.3, "outer": 1.1, "rays": 28})";
    // The points are fractions, so (0.3, 0.5) of the 320 by 180 frame is pixel (96, 90). On the 64
    // pixel disc 0.02 is pixel 1 both ways, about 43 pixels from the centre and so well outside a
    // radius of 32.
    const std::vector<Probe> probes = {
        {bloody, {0.5f, 0.5f}, 0, 0},      // the frame's middle is clear
        {bloody, {0.3f, 0.5f}, 0, 0},      // and so is most of the screen
        {bloody, {0.5f, 0.0f}, 230, 255},  // its sides are opaque
        {bloody, {0.0f, 0.5f}, 230, 255},
        {bloody, {0.0f, 0.0f}, 240, 255},  // and its corners most of all
        {glow, {0.5f, 0.5f}, 0, 0},        // the glow is clear inside
        {glow, {0.0f, 0.0f}, 100, 255},    // and shows towards the corners
        {R"({"shape": "disc", "size": [64, 64]})", {0.5f, 0.5f}, 255, 255},
        {R"({"shape": "disc", "size": [64, 64]})", {0.02f, 0.02f}, 0, 0},
        {R"({"shape": "rounded", "size": [36, 60]})", {0.5f, 0.5f}, 255, 255},
        {R"({"shape": "rounded", "size": [36, 60]})", {0.0f, 0.0f}, 0, 0},      // round corners
        {R"({"shape": "hand", "size": [112, 112]})", {0.5f, 0.62f}, 255, 255},  // the palm
        {R"({"shape": "hand", "size": [112, 112]})", {0.05f, 0.05f}, 0, 0},
        {R"({"shape": "hand", "size": [112, 112]})", {0.95f, 0.95f}, 0, 0},
        {R"({"shape": "switch", "size": [300, 70]})", {0.5f, 0.5f}, 255, 255},
        {R"({"shape": "switch", "size": [300, 70]})", {0.0f, 0.0f}, 0, 0},  // a pill
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(p.picture) + " at " + std::to_string(p.at.x) + ", " + std::to_string(p.at.y));
        const Image8 img = paintSprite(pictureOf(p.picture));
        // Held as an int so that a failed check prints a number, not a character.
        const int alpha = at(img, p.at.x, p.at.y).a;
        EXPECT_GE(alpha, p.minAlpha);
        EXPECT_LE(alpha, p.maxAlpha);
    }
}

TEST(SpritePictures, TheFrameIsItsColourWithDarkerBlotchesAndAClearMiddle) {
    const Image8 plain = paintSprite(pictureOf(R"({"shape": "frame", "size": [160, 90]})"));
    const Image8 bloody = paintSprite(pictureOf(R"({"shape": "frame", "size": [160, 90], "blotches": 12})"));
    auto darkest = [](const Image8& img) {
        int d = 255;
        // A pixel is four bytes, and the step of 4 visits just the red ones. These two pictures
        // are white by default, so red alone tells how dark a pixel is.
        for (size_t i = 0; i < img.rgba.size(); i += 4) d = std::min<int>(d, img.rgba[i]);
        return d;
    };
    // The scan takes in clear pixels as well, so even where alpha is 0 the plain frame must keep
    // its full colour.
    EXPECT_EQ(darkest(plain), 255);
    EXPECT_LT(darkest(bloody), 160);
    EXPECT_EQ(at(bloody, 0.5f, 0.5f).a, 0);
    // Blotches must fall in the same places on every painting: the same description gives the same
    // bytes.
    EXPECT_EQ(paintSprite(pictureOf(R"({"shape": "frame", "size": [160, 90], "blotches": 12})")).rgba, bloody.rgba);
    // A picture's own colour shows where it is lit.
    const Image8 red = paintSprite(pictureOf(R"({"shape": "frame", "size": [160, 90], "color": [1, 0, 0, 0.5]})"));
    // The corner is fully opaque before the colour's own alpha is applied, and 0.5 * 255 = 127.5
    // is rounded up to 128.
    EXPECT_EQ(red.at(0, 0), glm::u8vec4(255, 0, 0, 128));
}

// The knob is the lit part of the switch: at the right end when on, at the left when off.
TEST(SpritePictures, TheSwitchKnobSitsOnItsSide) {
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "left");
        const Image8 img = paintSprite(pictureOf(right ? R"({"shape": "switch", "size": [300, 70], "knob": "right"})"
                                                       : R"({"shape": "switch", "size": [300, 70], "knob": "left"})"));
        // The pill's ends are half circles of radius 70 / 2 = 35, so their centres lie 35 pixels
        // in from each side, at x = 265 and x = 35, half-way down.
        const glm::u8vec4 rightEnd = img.at(300 - 35, 35);
        const glm::u8vec4 leftEnd = img.at(35, 35);
        // Both ends are opaque whichever side the knob is on, so the two states differ in
        // brightness and not in outline.
        EXPECT_EQ(rightEnd.a, 255);
        EXPECT_EQ(leftEnd.a, 255);
        const glm::u8vec4 knob = right ? rightEnd : leftEnd;
        const glm::u8vec4 body = right ? leftEnd : rightEnd;
        EXPECT_EQ(knob.r, 255);
        // With the knob at 255 the other end must be below 175, a gap wide enough to see.
        EXPECT_LT(body.r, knob.r - 80);
    }
}

}  // namespace
}  // namespace engine::render
