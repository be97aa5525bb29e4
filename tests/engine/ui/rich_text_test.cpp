/*
 * Checks how tagged text is split into styled runs and sprites, and how the text widget keeps its
 * runs up to date. The parser cases turn the resulting runs into one compact string, so a whole
 * result can be compared with a literal. The widget test changes one property at a time and reads
 * the runs again.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"

namespace engine::ui {
namespace {

// One run as text: "[text]" for plain base style, with markers for what differs from the base:
// *bold*, /italic/, @size, #rrggbb colour; "{sprite N}" for a picture.
std::string describe(const std::vector<TextRun>& runs, const TextStyle& base) {
    std::string out;
    for (const auto& r : runs) {
        if (r.isSprite()) {
            out += "{sprite " + std::to_string(r.sprite) + "}";
            // A sprite's style is left out of the description, so these tests do not check it.
            continue;
        }
        std::string marks;
        if (r.style.bold) marks += "*";
        if (r.style.italic) marks += "/";
        if (r.style.size != base.size) marks += "@" + std::to_string(static_cast<int>(r.style.size));
        if (r.style.color != base.color) {
            char buf[16];
            // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, printed as 80.
            // Alpha is not printed, so a colour written with eight digits shows just its first
            // six.
            std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(r.style.color.r * 255 + 0.5f),
                          int(r.style.color.g * 255 + 0.5f), int(r.style.color.b * 255 + 0.5f));
            marks += buf;
        }
        // The space appears only after markers, so a base-style run that begins with a space, such
        // as "[ 120]", stays recognisable.
        out += "[" + marks + (marks.empty() ? "" : " ") + r.text + "]";
    }
    return out;
}

TEST(RichText, ParsesTagsIntoRuns) {
    const TextStyle base{.color = {1, 1, 1, 1}, .size = 36};
    struct Case {
        const char* text;
        const char* runs;
    };
    // A percentage applies to the enclosing size, not the base: 200% inside size 20 gives 40, and
    // closing it returns to 20. A tag left open lasts to the end of the text.
    const Case cases[] = {
        {"<sprite=0> 120", "{sprite 0}[ 120]"},
        {"<sprite=0>120", "{sprite 0}[120]"},
        {"plain", "[plain]"},
        {"", ""},
        {"a<b>bold</b>c", "[a][* bold][c]"},
        {"<color=#FF0000>red</color> and <color=\"blue\">blue", "[#ff0000 red][ and ][#0000ff blue]"},
        {"<color=#00ff0080>half</color>", "[#00ff00 half]"},
        {"<size=20>small<size=200%>big</size>back</size>", "[@20 small][@40 big][@20 back]"},
        {"<b><i>both</i></b>", "[*/ both]"},
        {"<B>caps</B>", "[* caps]"},
        {"x <sprite=2><sprite=3>", "[x ]{sprite 2}{sprite 3}"},
        // Unknown or malformed tags stay as text; a stray closing tag is dropped.
        {"<wave>hi</wave>", "[<wave>hi</wave>]"},
        {"<color=nope>x", "[<color=nope>x]"},
        {"<sprite=-1>", "[<sprite=-1>]"},
        {"a < b > c", "[a < b > c]"},
        {"1 < 2", "[1 < 2]"},
        {"</b>end", "[end]"},
        {"<<b>x</b>", "[<][* x]"},
    };
    for (const auto& c : cases) EXPECT_EQ(describe(parseRichText(c.text, base), base), c.runs) << c.text;
}

TEST(RichText, TextWidgetReparsesOnlyWhenChanged) {
    Text t;
    t.text = "<sprite=0> 5";
    const auto* first = &t.runs();
    ASSERT_EQ(t.runs().size(), 2u);
    EXPECT_EQ(&t.runs(), first);
    // Assigning the field is enough: the next runs() call notices the new text without being told.
    // Run 0 is the sprite, so the digits are in run 1.
    t.text = "<sprite=0>6";
    EXPECT_EQ(t.runs()[1].text, "6");
    // With rich text off the tag is ordinary characters, so everything is a single run.
    t.richText = false;
    ASSERT_EQ(t.runs().size(), 1u);
    EXPECT_EQ(t.runs()[0].text, "<sprite=0>6");
    // The text is unchanged here, yet the runs must follow, because each one carries the resolved
    // colour.
    t.color = {1, 0, 0, 1};
    EXPECT_EQ(t.runs()[0].style.color, glm::vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace engine::ui
