#pragma once
// Where the pieces of a text label go on screen: pure layout, no GL and no fonts, so it is tested
// without a display. The caller measures each piece of text; an inline sprite is a square one
// text size across.
//
// Lines break at '\n'. A line is as high as its highest piece (an empty line: the label's font
// size), pieces of a line are centred on it vertically, lines are aligned left, centred or right
// in the rectangle, and the block of lines is centred vertically in it. Pixels, origin at the
// lower left.

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/screen/screen.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace engine::render {

struct TextBox {
    ScreenRect rect;  // pixels
    ui::TextAlignment alignment = ui::TextAlignment::Left;
    float pixelsPerUnit = 1.0f;  // canvas units to pixels
    float fontSize = 36.0f;      // canvas units: the height of an empty line
};

struct PlacedPiece {
    const ui::TextRun* run = nullptr;  // the run it belongs to (style, sprite index)
    std::string text;                  // empty for a sprite
    int pixelSize = 1;                 // the font size to render the text at
    glm::vec2 origin{0.0f};            // lower-left corner, pixels
    glm::vec2 size{0.0f};              // pixels
};

// The size in pixels of `text` rendered at `pixelSize`, or nothing when it cannot be drawn (the
// piece is then left out of the layout).
using MeasureText = std::function<std::optional<glm::vec2>(const std::string& text, int pixelSize, bool bold)>;

// The pieces in reading order, each at its place; `runs` must outlive the result.
[[nodiscard]] std::vector<PlacedPiece> layoutText(const std::vector<ui::TextRun>& runs, const TextBox& box,
                                                  const MeasureText& measure);

}  // namespace engine::render
