#pragma once
// Operations called by name (the runner's `call`, authored button listeners) take one text; these
// read it as a number for the operations whose argument is one.

#include <cstdint>
#include <string_view>

namespace engine {
class Component;
}

namespace game {

// `text` as a whole 32-bit integer; otherwise false, with an error naming the operation logged
// by `component`.
bool intArgument(const engine::Component& component, std::string_view operation, std::string_view text, int32_t& out);
// `text` as a finite number; otherwise false, with an error naming the operation logged by
// `component`.
bool floatArgument(const engine::Component& component, std::string_view operation, std::string_view text, float& out);

}  // namespace game
