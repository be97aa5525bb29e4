#pragma once
// Rich text: a text with inline tags, parsed into runs of one style each.
//
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=#RGB> or a colour name (red, green, blue,
// white, black, yellow, orange, grey/gray, cyan, magenta), quoted or not, closed by </color>;
// <b>...</b>; <i>...</i>; <size=N> (pixels) or <size=N%> (of the enclosing size), closed by
// </size>; <sprite=N> (an inline picture, sprite N of the widget's sprite set, one run of its own).
// Tag names are case-insensitive and follow the "<" directly ("a < b" is text). Tags nest; an unclosed tag lasts to the
// end. An unknown tag, or a known tag with a value it cannot read, is kept as literal text, so a typo shows on screen
// instead of silently eating text. A closing tag with nothing open is dropped.

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct TextStyle {
    glm::vec4 color{1.0f};
    float size = 36.0f;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
    std::string text;  // empty for a sprite run
    TextStyle style;
    int sprite = -1;  // the sprite index of an inline picture, or -1 for text

    [[nodiscard]] bool isSprite() const { return sprite >= 0; }
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Runs in reading order; neighbouring text of the same style is one run; no run is empty text.
[[nodiscard]] std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base = {});
// One run of the whole text, tags and all (rich text switched off).
[[nodiscard]] std::vector<TextRun> plainRuns(std::string_view text, const TextStyle& base = {});

}  // namespace engine::ui
