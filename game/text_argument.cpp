/*
 * Turns the text argument of a named operation into a number, accepting it only if the whole text
 * is used up. On failure the component logs the operation and the text, and out keeps its old
 * value.
 */
#include "game/text_argument.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/component.h"

namespace game {

bool intArgument(const engine::Component& component, std::string_view operation, std::string_view text, int32_t& out) {
    int32_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" parses as 12 but stops at the x, so the end check rejects it; 2147483648 fails through
    // ec as out of range.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        component.LogError(component.typeName() + ": " + std::string(operation) + " wants a whole number, got '" +
                           std::string(text) + "'");
        return false;
    }
    out = value;
    return true;
}

bool floatArgument(const engine::Component& component, std::string_view operation, std::string_view text, float& out) {
    float value = 0.0f;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", hence the extra finiteness test.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value)) {
        component.LogError(component.typeName() + ": " + std::string(operation) + " wants a number, got '" +
                           std::string(text) + "'");
        return false;
    }
    out = value;
    return true;
}

}  // namespace game
