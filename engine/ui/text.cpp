#include "engine/ui/text.h"

namespace engine::ui {

const std::vector<TextRun>& Text::runs() const {
    TextStyle base;
    base.color = color;
    base.size = fontSize;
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
