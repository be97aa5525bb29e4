#include "engine/gesture/drawing_surface.h"

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/gesture/gesture_library.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"

namespace engine::gesture {

void DrawingSurface::describe(TypeBuilder<DrawingSurface>& t) {
    // No raycastTarget: the surface stays out of the interface ray cast.
    t.field("pause", &DrawingSurface::pause)
        .field("maxPoints", &DrawingSurface::maxPoints)
        .field("color", &ui::Graphic::color)
        .field("lineWidth", &ui::LineGraphic::lineWidth)
        .field("onRecognize", &DrawingSurface::onRecognize)
        .op("ClearStrokes", &DrawingSurface::ClearStrokes);
}

DrawingSurface::DrawingSurface() { raycastTarget = false; }

ScreenRect DrawingSurface::screenRect() const { return ui::spaceOf(object()).screenRect(); }

void DrawingSurface::ClearStrokes() {
    strokes_.clear();
    points_ = 0;
    drawing_ = false;
    pending_ = false;
}

void DrawingSurface::OnDisable() {
    // A figure cut off by disabling is not recognised later; its trail stays until cleared.
    drawing_ = false;
    pending_ = false;
}

void DrawingSurface::Update() {
    auto* in = engine().service<input::Input>();
    auto* library = engine().service<GestureLibrary>();
    if (!in || !library) {
        if (!reportedMissing_)
            LogError(std::string("Gesture: drawing surface '") + object().path() + "' needs the " +
                     (in ? "gesture library" : "input") + " service");
        reportedMissing_ = true;
        return;
    }
    const double now = engine().time().unscaledTime;
    // Every step of the pointer since the last frame, not only where it is now: a fast stroke
    // at 60 frames a second would otherwise keep few points of its path.
    const ScreenRect rect = screenRect();
    for (const input::Input::PointerStep& step : in->pointerSteps()) {
        switch (step.kind) {
            case input::Input::PointerStep::Kind::Down:
                if (drawing_) endStroke(now);  // a release this input never saw
                beginStroke(step.position, rect);
                break;
            case input::Input::PointerStep::Kind::Move:
                if (drawing_) addPoint(step.position);
                break;
            case input::Input::PointerStep::Kind::Up:
                if (drawing_) {
                    addPoint(step.position);
                    endStroke(now);
                }
                break;
        }
    }
    if (pending_ && !drawing_ && now - lastReleaseAt_ >= static_cast<double>(pause) - 1e-9) complete();
}

void DrawingSurface::beginStroke(glm::vec2 p, const ScreenRect& rect) {
    if (!rect.contains(p)) return;
    if (!pending_) {
        // The first stroke of a new figure takes the last figure's trail away.
        strokes_.clear();
        points_ = 0;
    }
    strokes_.emplace_back();
    drawing_ = true;
    pending_ = true;
    addPoint(p);
}

void DrawingSurface::addPoint(glm::vec2 p) {
    ui::Polyline& stroke = strokes_.back();
    if (!stroke.empty() && stroke.back() == p) return;
    if (points_ >= static_cast<size_t>(maxPoints > 0 ? maxPoints : 0)) return;
    stroke.push_back(p);
    ++points_;
}

void DrawingSurface::endStroke(double now) {
    drawing_ = false;
    lastReleaseAt_ = now;
}

void DrawingSurface::complete() {
    pending_ = false;
    // The recognizer reads figures with y growing downward, as the figure files are written; the
    // screen's y grows upward, and matching is not mirror invariant.
    Figure figure;
    figure.reserve(strokes_.size());
    for (const auto& s : strokes_) {
        Stroke& out = figure.emplace_back();
        out.reserve(s.size());
        for (glm::vec2 p : s) out.push_back({p.x, -p.y});
    }
    const RecognitionResult result = engine().service<GestureLibrary>()->recognizer().Recognize(figure);
    lastResult_ = result;
    ++recognitions_;
    // One line per figure, so a trace shows what the player drew.
    if (result.isEmpty()) {
        LogInfo("Gesture: no figure recognised");
    } else {
        LogInfo("Gesture: recognised " + result.id() + " (" +
                std::to_string(static_cast<int>(result.score() * 100.0f + 0.5f)) + "%)");
    }
    onRecognize.Invoke(object(), result);
}

void DrawingSurface::collectLines(const ScreenRect&, std::vector<ui::Polyline>& out) const {
    out.insert(out.end(), strokes_.begin(), strokes_.end());
}

}  // namespace engine::gesture
