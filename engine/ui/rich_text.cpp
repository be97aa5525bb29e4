/*
 * Turns tagged text into a flat list of runs, each with one resolved style. The parser scans left
 * to right: at each '<' it tries to read a tag, and whatever is not accepted as one goes on as
 * plain text. Tags mostly just change the open colours, sizes and bold/italic depths; the style is
 * worked out from these when text or a sprite is added. The value helpers return nothing for input
 * they can't read in full, which makes the whole tag literal text.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace engine::ui {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The result is a view into the caller's storage; a string of nothing but spaces gives an empty
// view.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Strips one pair of matching quotes. Mismatched quotes stay, and the length check keeps a lone
// quote from being taken as both ends. Spaces inside the quotes are kept.
std::string_view unquote(std::string_view s) {
    s = trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

std::optional<glm::vec4> parseColor(std::string_view v) {
    v = unquote(v);
    if (!v.empty() && v.front() == '#') {
        const std::string_view hex = v.substr(1);
        // The digit count selects the layout below and also keeps the number within 32 bits.
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t n = 0;
        auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), n, 16);
        // from_chars stops at the first character it can't use and still reports success, so the
        // end pointer must be checked too: "12345g" is refused here.
        if (ec != std::errc{} || p != hex.data() + hex.size()) return std::nullopt;
        if (hex.size() == 3) {
            // One hex digit per channel, scaled by 15 so that F is exactly 1: #f80 gives 1, 8/15
            // (about 0.53) and 0.
            const auto nib = [&](int shift) { return static_cast<float>((n >> shift) & 0xF) / 15.0f; };
            return glm::vec4(nib(8), nib(4), nib(0), 1.0f);
        }
        // Six digits carry no alpha, so an opaque one is appended and both long forms share the
        // unpacking below: 336699 becomes 336699FF.
        if (hex.size() == 6) n = (n << 8) | 0xFF;
        const auto byte = [&](int shift) { return static_cast<float>((n >> shift) & 0xFF) / 255.0f; };
        return glm::vec4(byte(24), byte(16), byte(8), byte(0));
    }
    static const std::pair<std::string_view, glm::vec4> named[] = {
        {"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},         {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"cyan", {0, 1, 1, 1}},      {"magenta", {1, 0, 1, 1}},
    };
    // The table holds lower-case names, so the value is lowered first and "Red" matches.
    const std::string name = lower(v);
    for (const auto& [n, c] : named)
        if (n == name) return c;
    return std::nullopt;
}

std::optional<float> parseNumber(std::string_view v) {
    v = trim(v);
    // from_chars does not accept a leading plus, so it is removed first. A minus is left for
    // from_chars to read.
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    float f = 0.0f;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The whole view has to be used up, so "12px" is no number.
    if (ec != std::errc{} || p != v.data() + v.size()) return std::nullopt;
    return f;
}

// Holds the state of one parse and is meant for a single run() call, which moves the result out.
// Colours and sizes are stacks because closing a tag must bring back the enclosing value; bold and
// italic need only a depth.
class Parser {
public:
    explicit Parser(const TextStyle& base) : base_(base) {}

    std::vector<TextRun> run(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                const size_t close = text.find('>', i + 1);
                // A tag that returns false must leave the parser's state untouched, because the
                // same characters are then added as text below.
                if (close != std::string_view::npos && tag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // Plain characters up to the next '<' (a '<' that opens no tag is itself plain).
            const size_t next = text.find('<', i + 1);
            // Searching from i + 1 takes in the refused '<' itself, so the loop always advances,
            // and stops before the next '<', which gets its own try. In "1<2<b>x" the first try
            // reads "2<b" and fails, "<2" is added as text, and then <b> is read as a tag.
            addText(text.substr(i, (next == std::string_view::npos ? text.size() : next) - i));
            i = next == std::string_view::npos ? text.size() : next;
        }
        return std::move(runs_);
    }

private:
    // The innermost open colour and size win over the base style. It is worked out afresh each
    // time, so closing a tag needs no undo step.
    TextStyle current() const {
        TextStyle s = base_;
        if (!colors_.empty()) s.color = colors_.back();
        if (!sizes_.empty()) s.size = sizes_.back();
        s.bold = bold_ > 0;
        s.italic = italic_ > 0;
        return s;
    }

    void addText(std::string_view s) {
        if (s.empty()) return;
        const TextStyle style = current();
        // Literal text can arrive in pieces, and a tag pair may enclose nothing, so text is joined
        // to the last run when the styles match. A sprite run is never extended, so text after a
        // picture starts a new run.
        if (!runs_.empty() && !runs_.back().isSprite() && runs_.back().style == style) {
            runs_.back().text.append(s);
            return;
        }
        runs_.push_back({std::string(s), style, -1});
    }

    // Applies one tag (the text between '<' and '>'); false when it is not a tag we read.
    bool tag(std::string_view body) {
        // "a < b" is a comparison, not a tag: a tag name follows '<' directly.
        if (body.empty() || std::isspace(static_cast<unsigned char>(body.front()))) return false;
        // The first character is known not to be a space, so trimming can't empty the body and
        // front() below is valid.
        body = trim(body);
        if (body.front() == '/') {
            const std::string name = lower(trim(body.substr(1)));
            // A closing tag ends the newest open tag of its own kind, whatever else was opened
            // since, so overlapping tags such as <b><size=20></b></size> work.
            if (name == "color")
                popIf(colors_);
            else if (name == "size")
                popIf(sizes_);
            else if (name == "b")
                bold_ = std::max(0, bold_ - 1);
            else if (name == "i")
                italic_ = std::max(0, italic_ - 1);
            else
                return false;
            return true;
        }
        const size_t eq = body.find('=');
        const std::string name = lower(trim(body.substr(0, eq)));
        // Only the first '=' splits the tag; a further one belongs to the value.
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
        // Without '=' only b and i are tags. With '=' they match none of the names below, so <b=1>
        // stays text.
        if (eq == std::string_view::npos) {
            if (name == "b") return ++bold_, true;
            if (name == "i") return ++italic_, true;
            return false;
        }
        if (name == "color") {
            auto c = parseColor(value);
            if (!c) return false;
            colors_.push_back(*c);
            return true;
        }
        if (name == "size") {
            std::string_view v = unquote(value);
            // Relative sizes start from the enclosing size, not the base. With 36 in force, 50%
            // gives 18; a nested +4 then gives 22, and a nested -4 gives 14.
            const float now = current().size;
            std::optional<float> size;
            if (!v.empty() && v.back() == '%') {
                if (auto pct = parseNumber(v.substr(0, v.size() - 1))) size = now * *pct / 100.0f;
            } else if (!v.empty() && v.front() == '-') {
                // A leading minus means "smaller by", so the sign is cut off and the rest
                // subtracted.
                if (auto d = parseNumber(v.substr(1))) size = now - *d;
            } else if (!v.empty() && v.front() == '+') {
                if (auto d = parseNumber(v)) size = now + *d;
            } else {
                size = parseNumber(v);
            }
            // A relative step can fall below zero: -40 inside size 36 gives -4, and the tag is
            // kept as text.
            if (!size || *size < 0.0f) return false;
            sizes_.push_back(*size);
            return true;
        }
        if (name == "sprite") {
            const std::string_view v = unquote(value);
            int index = -1;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), index);
            // Negative indices are refused because a run with sprite -1 counts as text.
            if (ec != std::errc{} || p != v.data() + v.size() || index < 0) return false;
            // The picture takes the style in force at its place, so enclosing colour and size tags
            // reach it too.
            runs_.push_back({std::string{}, current(), index});
            return true;
        }
        return false;
    }

    template <class V>
    static void popIf(V& v) {
        if (!v.empty()) v.pop_back();
    }

    TextStyle base_;
    std::vector<TextRun> runs_;
    std::vector<glm::vec4> colors_;
    std::vector<float> sizes_;
    // Depths rather than flags: in <b><b>x</b>y</b> the y is still bold.
    int bold_ = 0;
    int italic_ = 0;
};

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base) { return Parser(base).run(text); }

std::vector<TextRun> plainRuns(std::string_view text, const TextStyle& base) {
    // Empty text gives no runs, as it does in parseRichText.
    if (text.empty()) return {};
    return {TextRun{std::string(text), base, -1}};
}

}  // namespace engine::ui
