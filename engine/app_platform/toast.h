#pragma once
// A toast: one short text shown over the game for a moment, then gone. The service keeps the
// current text and its remaining time; a renderer draws text() while visible(). Showing a new
// toast replaces the current one and restarts its time. Each toast is also written to the log as
// "Toast: <text>".
//
// The time counts real (unscaled) seconds: a toast must disappear even while game time is frozen.
// It starts counting in the frame after it was shown, so a whole 2 s are visible.
//
// Install: Toast::of(engine) returns the engine's instance, adding it on first use.

#include <string>
#include <string_view>

#include "engine/core/service.h"

namespace engine {

class Toast final : public Service {
public:
    static constexpr float kDefaultSeconds = 2.0f;

    explicit Toast(Engine& engine) : Service(engine) {}

    // The engine's toast service, added on first use.
    [[nodiscard]] static Toast& of(Engine& engine);

    void Show(std::string_view text, float seconds = kDefaultSeconds);
    void Hide();

    [[nodiscard]] bool visible() const { return !text_.empty() && remaining_ > 0.0f; }
    // The text on screen, or empty.
    [[nodiscard]] const std::string& text() const { return text_; }
    // Seconds until the toast disappears; 0 when none is shown.
    [[nodiscard]] float remaining() const { return remaining_; }

    void frame(FramePhase phase) override;

private:
    std::string text_;
    float remaining_ = 0.0f;
};

}  // namespace engine
