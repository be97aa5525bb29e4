#pragma once
// A text label. With richText the text's tags are parsed (see rich_text.h), including the inline
// <sprite=N> picture of the widget's sprite set `spriteSet`. fontSize is in canvas units.
// Lines break at '\n' only; the text is centred vertically in its rectangle.

#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace engine::ui {

enum class TextAlignment { Left, Center, Right };

class Text final : public Graphic {
public:
    static void describe(TypeBuilder<Text>& t);

    std::string text;
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::Left;
    bool richText = true;
    std::string spriteSet;  // the sprite set of <sprite=N>, one the project names (engine/render/sprite_set.h)

    // The runs to draw, in canvas units and with the text's colour as the base style. Parsed again
    // only when the text or the base style changed.
    [[nodiscard]] const std::vector<TextRun>& runs() const;

private:
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable TextStyle parsedStyle_;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::TextAlignment> {
    static constexpr bool defined = true;
    static constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"};
};
