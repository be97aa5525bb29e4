#pragma once
// Reading the JSON documents of scene and template files. A document nested deeper than
// kMaxJsonDepth is refused as it is read: the loader, the field codecs and the messages that
// quote a value all walk values recursively, and a hostile file must not exhaust the stack.

#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Arrays and objects within one another; a scene at its deepest (kMaxSceneDepth objects, each
// an object in a "children" array, plus the values of their fields) stays well within it.
inline constexpr int kMaxJsonDepth = 512;

// The document, or nullopt with the reason ("not valid JSON: ...") in `error`.
[[nodiscard]] std::optional<nlohmann::json> parseJsonDocument(std::string_view text, std::string& error);
[[nodiscard]] std::optional<nlohmann::json> parseJsonDocument(std::istream& in, std::string& error);

}  // namespace engine
