#pragma once
// The interface element the player draws figures on.
//
// Each frame it reads the pointer's steps from the Input service: every press, move and release
// since the last frame, in order. A press inside its rectangle starts a stroke, which follows the
// pointer (inside the rectangle or not) until the release; presses that start outside are not its. A figure is every
// stroke drawn until the pointer has stayed up for `pause` seconds of unscaled time, so two-stroke figures work, and
// recognition does not depend on the time scale, like the rest of the interface's input. Then the figure is recognised
// with the engine's GestureLibrary and `onRecognize` is raised exactly once with the result.
//
// The strokes stay on screen as a trail (in `color`, `lineWidth` thick) until ClearStrokes() or
// until the next figure starts. The surface is never a target of the interface ray cast, so
// "is the pointer over the interface" tests ignore it whatever its layer.
//
// Needs: a RectTransform on its object (else it spans its parent's rectangle), the Input service
// and the GestureLibrary service; with either missing it logs one error and does nothing.
// Share no object with another graphic: an element draws only its first graphic.

#include <vector>

#include "engine/gesture/recognition_event.h"
#include "engine/gesture/recognizer.h"
#include "engine/ui/line_graphic.h"

namespace engine::gesture {

class DrawingSurface final : public ui::LineGraphic {
public:
    static void describe(TypeBuilder<DrawingSurface>& t);

    DrawingSurface();

    // Seconds of unscaled time with the pointer up after a stroke that complete the figure.
    float pause = 0.25f;
    // Most points kept over all strokes of a figure; later points are dropped.
    int maxPoints = 1024;
    // Raised once per completed figure, in the frame the pause runs out.
    RecognitionEvent onRecognize;

    // Removes the drawn strokes from the screen and abandons a figure in progress (a stroke being
    // drawn stops being captured until the next press; nothing is recognised).
    void ClearStrokes();

    // The strokes of the current figure (or the last one, until cleared), screen pixels, y up.
    [[nodiscard]] const std::vector<ui::Polyline>& strokes() const { return strokes_; }
    [[nodiscard]] size_t pointCount() const { return points_; }
    // A stroke of this surface is being drawn now.
    [[nodiscard]] bool drawing() const { return drawing_; }
    // Strokes were drawn and the figure is not recognised yet.
    [[nodiscard]] bool figurePending() const { return pending_; }
    // The result of the last recognition (the empty result before the first).
    [[nodiscard]] const RecognitionResult& lastResult() const { return lastResult_; }
    [[nodiscard]] int recognitionCount() const { return recognitions_; }
    // The rectangle strokes must start in, screen pixels.
    [[nodiscard]] ScreenRect screenRect() const;

    void Update() override;
    void OnDisable() override;
    void collectLines(const ScreenRect& rect, std::vector<ui::Polyline>& out) const override;

private:
    void beginStroke(glm::vec2 p, const ScreenRect& rect);
    void addPoint(glm::vec2 p);
    void endStroke(double now);
    void complete();

    std::vector<ui::Polyline> strokes_;
    size_t points_ = 0;
    bool drawing_ = false;
    bool pending_ = false;
    double lastReleaseAt_ = 0.0;
    RecognitionResult lastResult_ = RecognitionResult::Empty();
    int recognitions_ = 0;
    bool reportedMissing_ = false;
};

}  // namespace engine::gesture
