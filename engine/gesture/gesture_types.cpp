/*
 * Binds the names of the two gesture components' fields and operations to their C++ members in the
 * type registry.
 */
#include "engine/gesture/gesture_types.h"

#include "engine/core/type_registry.h"
#include "engine/gesture/drawing_surface.h"
#include "engine/gesture/pattern_preview.h"

namespace engine::gesture {

void registerGestureTypes(TypeRegistry& r) {
    // Neither exposes raycastTarget: both stay out of the interface ray cast.
    r.add<DrawingSurface>("DrawingSurface")
        .field("pause", &DrawingSurface::pause)
        .field("maxPoints", &DrawingSurface::maxPoints)
        .field("color", &ui::Graphic::color)
        .field("lineWidth", &ui::LineGraphic::lineWidth)
        .field("onRecognize", &DrawingSurface::onRecognize)
        .op("ClearStrokes", &DrawingSurface::ClearStrokes);
    // The same names and members as in PatternPreview::describe, so a change to one list has to be
    // repeated in the other to keep them equal. SetPattern is overloaded, and the cast selects the
    // version that takes an id; without it the member pointer would be ambiguous.
    r.add<PatternPreview>("PatternPreview")
        .field("patternId", &PatternPreview::patternId)
        .field("color", &ui::Graphic::color)
        .field("lineWidth", &ui::LineGraphic::lineWidth)
        .field("margin", &PatternPreview::margin)
        .op("Redraw", &PatternPreview::Redraw)
        .op("SetPattern", static_cast<void (PatternPreview::*)(std::string_view)>(&PatternPreview::SetPattern));
}

}  // namespace engine::gesture
