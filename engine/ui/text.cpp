/*
 * Supplies a label's styled runs, caching them so that repeated calls don't parse again.
 */
#include "engine/ui/text.h"

#include "engine/core/type_registry.h"

namespace engine::ui {

void Text::describe(TypeBuilder<Text>& t) {
    t.inherits<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("spriteSet", &Text::spriteSet);
}

const std::vector<TextRun>& Text::runs() const {
    TextStyle base;
    base.color = color;
    base.size = fontSize;
    // Compares everything the runs depend on, so the public fields can be written directly without
    // marking the label as changed. The returned reference is to the cache, which a later call may
    // rebuild.
    if (!parsed_ || parsedText_ != text || !(parsedStyle_ == base) || parsedRich_ != richText) {
        runs_ = richText ? parseRichText(text, base) : plainRuns(text, base);
        parsedText_ = text;
        parsedStyle_ = base;
        parsedRich_ = richText;
        parsed_ = true;
    }
    return runs_;
}

}  // namespace engine::ui
