#pragma once
// Plays timed pointer events into the Input service's scripted source over the following frames:
// how the headless runner and tests feed a drawn figure (down, moves at their sample times, up)
// as a finger would.
//
// Times are unscaled seconds from the call of play(). Events due at once (t <= 0) are queued for
// the next frame's sampling; each later event is queued at the end of the frame in which its time
// is reached, so the frame after sees it, as a device's event arriving during a frame would be.
// Several events falling in one frame are all sampled in that frame; the input service keeps
// their edges and the last position. A play() while an earlier one is still running starts when
// that one ends.
//
// Install: ScriptInputPlayer::install(engine) (installs the Input service when missing).

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/core/service.h"

namespace engine::input {

struct TimedPointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Move;
    float x = 0.0f;  // screen pixels, origin bottom-left, y up
    float y = 0.0f;
    double t = 0.0;  // unscaled seconds after the start of the sequence
};

class ScriptInputPlayer final : public Service {
public:
    explicit ScriptInputPlayer(Engine& engine);
    static ScriptInputPlayer& install(Engine& engine);

    // Plays `events` (sorted by time) from now, or from the end of what is still queued. False,
    // and nothing queued, when a time or position is not finite.
    bool play(const std::vector<TimedPointerEvent>& events);
    [[nodiscard]] bool busy() const { return !queue_.empty(); }
    [[nodiscard]] size_t pending() const { return queue_.size(); }

    void frame(FramePhase phase) override;

private:
    struct Queued {
        TimedPointerEvent event;
        double at;  // unscaled engine time
    };
    void release(double upTo);

    std::deque<Queued> queue_;
};

}  // namespace engine::input
