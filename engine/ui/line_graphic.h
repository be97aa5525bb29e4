#pragma once
// A graphic drawn as thick polylines instead of a filled rectangle: a drawn trail, the outline of
// a figure. The interface draw list carries it as a Lines item; the renderer asks it for its
// polylines and draws each as a strip of quads.

#include <glm/glm.hpp>
#include <vector>

#include "engine/screen/screen.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

using Polyline = std::vector<glm::vec2>;

class LineGraphic : public Graphic {
public:
    // Line thickness in canvas units (the renderer scales it to pixels).
    float lineWidth = 6.0f;

    // The polylines to draw, in screen pixels, for the element placed at `rect` (pixels).
    virtual void collectLines(const ScreenRect& rect, std::vector<Polyline>& out) const = 0;
};

// Triangles (three points each) covering a polyline `width` pixels thick: one quad per segment,
// each carried half the width past its ends so that joints show no gaps. A single point gives a
// square dot; an empty polyline or a width <= 0 gives none.
[[nodiscard]] std::vector<glm::vec2> lineTriangles(const Polyline& line, float width);

}  // namespace engine::ui
