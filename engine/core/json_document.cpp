/*
 * Parses JSON from text or a stream under a depth limit. Both overloads share one template, which
 * turns syntax errors and excess depth alike into nullopt with a message.
 */
#include "engine/core/json_document.h"

#include <istream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {

struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels") {}
};

template <class Input>
std::optional<nlohmann::json> parse(Input&& input, std::string& error) {
    // The parser itself keeps no stack of its own calls; the callback stops it at the limit.
    const nlohmann::json::parser_callback_t limit = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        // Returning false would only drop the element and parse on; throwing abandons the whole
        // document.
        if (depth > kMaxJsonDepth) throw TooDeep();
        return true;
    };
    try {
        return nlohmann::json::parse(std::forward<Input>(input), limit);
    } catch (const std::exception& e) {
        // Written only on failure, so callers must test the result, not this string.
        error = std::string("not valid JSON: ") + e.what();
        return std::nullopt;
    }
}

}  // namespace

std::optional<nlohmann::json> parseJsonDocument(std::string_view text, std::string& error) {
    return parse(text, error);
}

std::optional<nlohmann::json> parseJsonDocument(std::istream& in, std::string& error) { return parse(in, error); }

}  // namespace engine
