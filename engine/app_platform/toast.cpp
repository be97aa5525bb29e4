#include "engine/app_platform/toast.h"

#include "engine/core/engine.h"

namespace engine {

Toast& Toast::of(Engine& engine) {
    if (auto* toast = engine.service<Toast>()) return *toast;
    return engine.addService<Toast>();
}

void Toast::Show(std::string_view text, float seconds) {
    text_ = std::string(text);
    remaining_ = seconds > 0.0f ? seconds : 0.0f;
    engine().log().info("Toast: " + text_);
    if (remaining_ == 0.0f) text_.clear();
}

void Toast::Hide() {
    text_.clear();
    remaining_ = 0.0f;
}

void Toast::frame(FramePhase phase) {
    if (phase != FramePhase::Input || remaining_ <= 0.0f) return;
    // Input runs first in the frame, so a toast shown during a frame starts counting in the next.
    remaining_ -= engine().time().unscaledDeltaTime;
    if (remaining_ <= 0.0f) Hide();
}

}  // namespace engine
