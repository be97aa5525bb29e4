#pragma once
// Parsers for values typed by a user (command-line options, script arguments): whole text only,
// within the range the caller states, so that a value out of range is refused where it is read
// rather than failing later in a conversion.

#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

// A whole number written in decimal, from `min` to `max`.
[[nodiscard]] std::optional<int64_t> parseWholeNumber(std::string_view text, int64_t min, int64_t max);
// An unsigned 64-bit whole number (a seed).
[[nodiscard]] std::optional<uint64_t> parseUnsigned64(std::string_view text);
// A finite decimal number from `min` to `max` ("0.5", "1e-3", "24").
[[nodiscard]] std::optional<double> parseDecimal(std::string_view text, double min, double max);
// True when the text is well-formed UTF-8 (what the JSON files and the trace can hold).
[[nodiscard]] bool isUtf8(std::string_view text);

}  // namespace app
