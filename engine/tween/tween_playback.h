#pragma once
// Internal: how a tween's state moves through time, shared by the handle and the service.

#include "engine/tween/tween_state.h"

namespace engine::detail {

// False once the linked object or component has been removed.
[[nodiscard]] bool isAlive(const TweenState& s);
// Seconds the tween takes in a sequence: delay plus all its loops.
[[nodiscard]] double entryLength(const TweenState& s);
// Advances a top-level tween by `seconds`; runs its callbacks.
void advance(TweenState& s, double seconds);
// Jumps to the end value, runs the completion callback and ends the tween.
void complete(TweenState& s);

}  // namespace engine::detail
