/*
 * Finds a surface that can be drawn on and turns a timed figure into pointer events handed to the
 * engine's script input player.
 */
#include "app/runner/figure_drawing.h"

#include "engine/core/engine.h"
#include "engine/gesture/drawing_surface.h"
#include "engine/gesture/figure_playback.h"
#include "engine/input/script_input_player.h"

namespace app {

engine::gesture::DrawingSurface* activeSurface(engine::Engine& engine) {
    for (auto* s : engine.FindAll<engine::gesture::DrawingSurface>())
        if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

bool drawFigure(engine::Engine& engine, const engine::gesture::TimedFigure& figure, std::string& error) {
    auto* surface = activeSurface(engine);
    if (!surface) return error = "no active drawing surface in the scene", false;
    // The events are laid out for the surface's rectangle as it is at this call; a surface that
    // moves afterwards is not followed.
    const auto events = engine::gesture::PointerEventsInRect(figure, surface->screenRect());
    if (events.empty()) return error = "the figure has no points", false;
    engine::input::ScriptInputPlayer::install(engine).play(events);
    return true;
}

}  // namespace app
