#pragma once
// A drawn figure played into the first active drawing surface over the following frames, as a
// finger would draw it: the runner's `draw` and `draw-file` verbs, and the autoplay player.

#include <string>

#include "engine/gesture/figure_synth.h"

namespace engine {
class Engine;
}
namespace engine::gesture {
class DrawingSurface;
}

namespace app {

// The first drawing surface that is active and enabled, or null.
[[nodiscard]] engine::gesture::DrawingSurface* activeSurface(engine::Engine& engine);

// Plays `figure`, fitted to the surface's screen rectangle; false with the reason when there is no
// surface to draw on or the figure has no points.
bool drawFigure(engine::Engine& engine, const engine::gesture::TimedFigure& figure, std::string& error);

}  // namespace app
