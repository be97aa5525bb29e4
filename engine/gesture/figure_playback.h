#pragma once
// Turns a drawn figure (the synthesiser's, or a recorded sample's) into timed pointer events
// inside a screen rectangle, for the script input player.

#include <vector>

#include "engine/gesture/figure_synth.h"
#include "engine/gesture/gesture_log.h"
#include "engine/input/script_input_player.h"
#include "engine/screen/screen.h"

namespace engine::gesture {

// The figure (y down, any units) scaled uniformly so its larger side spans `fill` of the smaller
// side of `rect`, centred in it, in screen pixels with y up: per stroke a down at its first point,
// a move at each later point and an up at its last, at the figure's times. Empty strokes are
// skipped.
[[nodiscard]] std::vector<input::TimedPointerEvent> PointerEventsInRect(const TimedFigure& figure,
                                                                        const ScreenRect& rect, float fill = 0.6f);

// A recorded sample as a one-stroke timed figure, its times in seconds from its first point
// (samples without usable times are spaced 1/120 s apart).
[[nodiscard]] TimedFigure TimedFigureOf(const GestureSample& sample);

}  // namespace engine::gesture
