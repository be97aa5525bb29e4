#pragma once
// The text forms of the reports the native side sends: a JSON object with the code in "type"
// (its text form read as a decimal integer: 7 and "7" alike) and the text carried in "msg" (a
// JSON string's characters; any other value, such as an embedded object, as its JSON text); the
// two boolean words of a blocked-words answer ("True_False"); and the status report of an
// advertisement. Each parser answers nothing, with the reason in `error`, for a malformed text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/ad_params.h"

namespace VelaSDK {

struct NativeReport {
    int32_t type = 0;
    std::string msg;
};

struct BooleanWords {
    bool first = false;
    bool second = false;
};

[[nodiscard]] std::optional<NativeReport> parseNativeReport(std::string_view text, std::string& error);
// "True" or "False" in any letter case, surrounding white space ignored, joined by "_"; words
// after the second are not read.
[[nodiscard]] std::optional<BooleanWords> parseBooleanWords(std::string_view text, std::string& error);
// The members "adCode", "adSource", "adType", "adStatus" and "error" (all required); platform is
// left empty for the caller.
[[nodiscard]] std::optional<AdParams> parseAdStatus(std::string_view text, std::string& error);

// Outside text as one log line: control characters and bytes that are not UTF-8 written as \xNN
// (so a report cannot start a line of its own in the trace), cut after `limit` bytes with "...".
[[nodiscard]] std::string textForLog(std::string_view text, size_t limit = 200);

}  // namespace VelaSDK
