#pragma once
// The window's debug overlay, shown and hidden with F3: the frame time, the number of objects in
// the scene, and the last figure a drawing surface recognised with its score. It is a canvas of
// its own, made when first shown, kept alive across scene loads and drawn above the game's
// interface.

#include <string>

#include "engine/core/handle.h"

namespace engine {
class Engine;
class SceneObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace app {

struct OverlayStats {
    double frameMs = 0.0;  // wall time of the last frame, milliseconds
    size_t objects = 0;    // scene objects, the overlay's own not counted
    std::string figure;    // the last recognised pattern id; empty before the first
    float score = 0.0f;    // its score fraction
};

// The overlay's text for these figures.
[[nodiscard]] std::string overlayText(const OverlayStats& stats);

class DebugOverlay {
public:
    explicit DebugOverlay(engine::Engine& engine);  // hidden until toggled

    void toggle();
    [[nodiscard]] bool visible() const;
    // Reads the scene's figures and shows them; `frameSeconds` is the last frame's wall time.
    void update(double frameSeconds);
    [[nodiscard]] const OverlayStats& stats() const { return stats_; }
    [[nodiscard]] std::string text() const;

private:
    void create();

    engine::Engine& engine_;
    engine::Ref<engine::SceneObject> root_;
    engine::Ref<engine::ui::Text> label_;
    OverlayStats stats_;
};

}  // namespace app
