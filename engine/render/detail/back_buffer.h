#pragma once
// The frame as drawn into the window's back buffer, read before it is shown (screenshots, tests).

#include "engine/render/renderer.h"

namespace engine::render::detail {

// The back buffer's pixels, top row first.
[[nodiscard]] Image8 readBackBuffer(int width, int height);

}  // namespace engine::render::detail
