#include "engine/input/script_input_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"

namespace engine::input {

ScriptInputPlayer::ScriptInputPlayer(Engine& engine) : Service(engine) {}

ScriptInputPlayer& ScriptInputPlayer::install(Engine& engine) {
    Input::install(engine);
    if (auto* p = engine.service<ScriptInputPlayer>()) return *p;
    return engine.addService<ScriptInputPlayer>();
}

bool ScriptInputPlayer::play(const std::vector<TimedPointerEvent>& events) {
    for (const auto& e : events) {
        // An event at infinity would hold back every later one.
        if (!std::isfinite(e.t) || !std::isfinite(e.x) || !std::isfinite(e.y)) return false;
    }
    const double now = engine().time().unscaledTime;
    const double start = queue_.empty() ? now : std::max(now, queue_.back().at);
    for (const auto& e : events) queue_.push_back({e, start + std::max(0.0, e.t)});
    std::stable_sort(queue_.begin(), queue_.end(), [](const Queued& a, const Queued& b) { return a.at < b.at; });
    release(now);
    return true;
}

void ScriptInputPlayer::frame(FramePhase phase) {
    // The end of the frame: whatever happened by now is sampled at the start of the next one,
    // whichever order the services were installed in.
    if (phase == FramePhase::Render) release(engine().time().unscaledTime);
}

void ScriptInputPlayer::release(double upTo) {
    if (queue_.empty() || queue_.front().at > upTo + 1e-9) return;
    auto* in = engine().service<Input>();
    if (!in) return;
    ScriptedInputSource& src = in->scripted();
    // A small tolerance: sample times and frame times are sums of different float steps.
    while (!queue_.empty() && queue_.front().at <= upTo + 1e-9) {
        const TimedPointerEvent& e = queue_.front().event;
        switch (e.type) {
            case TimedPointerEvent::Type::Down:
                src.pointerDown(e.x, e.y);
                break;
            case TimedPointerEvent::Type::Move:
                src.pointerMove(e.x, e.y);
                break;
            case TimedPointerEvent::Type::Up:
                src.pointerUp(e.x, e.y);
                break;
        }
        queue_.pop_front();
    }
}

}  // namespace engine::input
