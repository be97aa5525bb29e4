#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

// Every glyph 10 px wide and as high as the pixel size; "XX" cannot be drawn.
std::optional<glm::vec2> measure(const std::string& text, int pixelSize, bool bold) {
    if (text == "XX") return std::nullopt;
    return glm::vec2(10.0f * static_cast<float>(text.size()) + (bold ? 2.0f : 0.0f), static_cast<float>(pixelSize));
}

// One piece as "text@x,y wxh" ("#N" for sprite N), rounded to whole pixels.
std::string describe(const std::vector<PlacedPiece>& pieces) {
    std::string out;
    for (const auto& p : pieces) {
        if (!out.empty()) out += " | ";
        out += p.run->isSprite() ? "#" + std::to_string(p.run->sprite) : p.text;
        out += "@" + std::to_string(std::lround(p.origin.x)) + "," + std::to_string(std::lround(p.origin.y)) + " " +
               std::to_string(std::lround(p.size.x)) + "x" + std::to_string(std::lround(p.size.y));
    }
    return out;
}

TEST(TextLayout, OneLineIsAlignedInItsRectangleAndCentredVertically) {
    // "ab" (20 x 20) and a sprite 20 px across in a 100 x 60 box at (10, 5): the line is 40 wide,
    // 20 high, so its bottom sits at 5 + 30 - 10 = 25.
    const auto runs = ui::parseRichText("ab<sprite=3>", {.size = 20});
    struct Case {
        ui::TextAlignment alignment;
        const char* want;
    };
    const Case cases[] = {
        {ui::TextAlignment::Left, "ab@10,25 20x20 | #3@30,25 20x20"},
        {ui::TextAlignment::Center, "ab@40,25 20x20 | #3@60,25 20x20"},
        {ui::TextAlignment::Right, "ab@70,25 20x20 | #3@90,25 20x20"},
    };
    for (const auto& c : cases) {
        const TextBox box{.rect = {10, 5, 100, 60}, .alignment = c.alignment};
        EXPECT_EQ(describe(layoutText(runs, box, measure)), c.want) << static_cast<int>(c.alignment);
    }
}

TEST(TextLayout, LinesStackDownwardsAndAnEmptyLineTakesTheFontSize) {
    // Three lines of 20, 16 (the empty one: font size 8 x 2 px per unit) and 40 px (the sprite
    // of size 20 x 2): 76 px, centred in a box of height 100 at y = 0, so the block's top is 88.
    const auto runs = ui::parseRichText("ab\n\nc<sprite=0>", {.size = 10});
    const TextBox box{.rect = {0, 0, 200, 100}, .pixelsPerUnit = 2.0f, .fontSize = 8.0f};
    auto bigSprite = runs;
    bigSprite.back().style.size = 20.0f;
    EXPECT_EQ(describe(layoutText(bigSprite, box, measure)), "ab@0,68 20x20 | c@0,22 10x20 | #0@10,12 40x40");
}

TEST(TextLayout, APieceThatCannotBeDrawnIsLeftOutAndTakesNoRoom) {
    const auto runs = ui::parseRichText("<b>XX</b>a<b>b</b>", {.size = 10});
    const TextBox box{.rect = {0, 0, 100, 10}};
    EXPECT_EQ(describe(layoutText(runs, box, measure)), "a@0,0 10x10 | b@10,0 12x10");
}

TEST(TextLayout, PixelSizeIsTheRunSizeInPixelsRoundedAndAtLeastOne) {
    struct Case {
        float size, pixelsPerUnit;
        int want;
    };
    const Case cases[] = {{36.0f, 1.0f, 36}, {10.0f, 1.26f, 13}, {10.0f, 1.24f, 12}, {0.1f, 1.0f, 1}};
    for (const auto& c : cases) {
        const auto runs = ui::plainRuns("a", {.size = c.size});
        TextBox box;
        box.pixelsPerUnit = c.pixelsPerUnit;
        const auto placed = layoutText(runs, box, measure);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].pixelSize, c.want) << c.size << " x " << c.pixelsPerUnit;
    }
}

}  // namespace
}  // namespace engine::render
