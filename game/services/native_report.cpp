/*
 * Reads the report texts of the native side and makes texts fit for the log. The parsers return an
 * empty optional on failure, and those called from outside also put the reason in error.
 * parseNativeReport opens the outer object and leaves msg as text, which parseBooleanWords or
 * parseAdStatus can then take apart. Integers may arrive as JSON numbers or as strings, since
 * textOf turns both into text before decimalInteger checks them.
 */
#include "game/services/native_report.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace VelaSDK {

namespace {

using nlohmann::json;

// A member's text: a JSON string's characters, any other value's JSON text.
std::string textOf(const json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// A 32-bit decimal integer written as digits with an optional minus sign, nothing else.
std::optional<int32_t> decimalInteger(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // The sign is cut off for the digit check only; from_chars below reads the whole text. "-5"
    // passes, while "-", "+5", "1.0" and " 7" are refused.
    const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int32_t value = 0;
    // 2147483648 passes the digit check but does not fit 32 bits, so ec reports it and no value is
    // returned.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<json> parseObject(std::string_view text, std::string& error) {
    // With exceptions off, bad input yields a discarded value, which must be tested before the
    // document is used.
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return error = "not JSON", std::nullopt;
    if (!doc.is_object()) return error = "not a JSON object", std::nullopt;
    return doc;
}

std::optional<bool> booleanWord(std::string_view word) {
    const auto first = word.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) return std::nullopt;
    // For " True " the first kept index is 1 and the last is 4, so the length is 4 - 1 + 1 = 4.
    // The second search cannot fail, because the first one found a character.
    word = word.substr(first, word.find_last_not_of(" \t\r\n\f\v") - first + 1);
    // Only the word is lowered, so the literals passed in must be lower case already.
    auto equalsIgnoringCase = [&](std::string_view literal) {
        if (word.size() != literal.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(word[i])) != literal[i]) return false;
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

// The length of the UTF-8 sequence starting at `i`, or 0 when the bytes there are not one.
size_t utf8Length(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    // The top bits of the first byte give the length: 0xE2 shifted right by 4 is 0xE, so 3 bytes.
    // A continuation byte such as 0x80 fits no pattern and gives 0.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // Must come before the loop, which would otherwise read past the end of a sequence that is cut
    // short.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

std::string textForLog(std::string_view text, size_t limit) {
    std::string out;
    size_t i = 0;
    // The limit counts input bytes and is tested between characters, so a character begun before
    // it is copied whole: with limit 4, two 3-byte characters go out, 6 bytes.
    while (i < text.size() && i < limit) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t n = utf8Length(text, i);
        // Control bytes are escaped so that a text stays on one log line: a line feed becomes
        // \x0a. Only one byte is consumed, so decoding resumes at the very next one.
        if (n == 0 || b < 0x20 || b == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    if (i < text.size()) out += "...";
    return out;
}

std::optional<NativeReport> parseNativeReport(std::string_view text, std::string& error) {
    auto doc = parseObject(text, error);
    if (!doc) return std::nullopt;
    const auto type = doc->find("type");
    const auto msg = doc->find("msg");
    // A member that is present but null passes here: a null msg becomes the text "null", while a
    // null type fails the integer check below.
    if (type == doc->end() || msg == doc->end()) return error = "no \"type\" or no \"msg\"", std::nullopt;
    const auto code = decimalInteger(textOf(*type));
    if (!code) return error = "\"type\" is not a 32-bit decimal integer", std::nullopt;
    // A msg that is a nested object becomes its JSON text, so an ad status can be read whether it
    // was sent as an object or as a quoted string.
    return NativeReport{*code, textOf(*msg)};
}

std::optional<BooleanWords> parseBooleanWords(std::string_view text, std::string& error) {
    const auto cut = text.find('_');
    if (cut == std::string_view::npos) return error = "fewer than two words", std::nullopt;
    const std::string_view rest = text.substr(cut + 1);
    const auto first = booleanWord(text.substr(0, cut));
    // In "True_False_x" the rest is "False_x" and its first underscore ends the second word; what
    // follows is ignored. Without another underscore, find gives npos and substr takes the whole
    // rest.
    const auto second = booleanWord(rest.substr(0, rest.find('_')));
    if (!first || !second) return error = "a word is not True or False", std::nullopt;
    return BooleanWords{*first, *second};
}

std::optional<AdParams> parseAdStatus(std::string_view text, std::string& error) {
    auto doc = parseObject(text, error);
    if (!doc) return std::nullopt;
    // Checked before any member is read, because operator[] on a non-const document would insert a
    // missing member as null.
    for (const char* member : {"adCode", "adSource", "adType", "adStatus", "error"})
        if (!doc->contains(member)) return error = std::string("no \"") + member + "\"", std::nullopt;
    AdParams params;
    params.adCode = textOf((*doc)["adCode"]);
    params.msg = textOf((*doc)["error"]);
    // Pointers to members let one loop fill the three integers. If one fails, the partly filled
    // params is discarded.
    for (auto [member, field] : {std::pair{"adSource", &AdParams::adSource}, std::pair{"adType", &AdParams::adType},
                                 std::pair{"adStatus", &AdParams::adStatus}}) {
        const auto value = decimalInteger(textOf((*doc)[member]));
        if (!value) return error = std::string("\"") + member + "\" is not a 32-bit decimal integer", std::nullopt;
        params.*field = *value;
    }
    return params;
}

}  // namespace VelaSDK
