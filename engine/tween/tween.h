#pragma once
// A weak handle to a running tween or sequence of the TweenService. Handles are cheap to copy;
// once the tween has completed or was killed (or its linked object was removed) every call on
// the handle does nothing and the queries read inactive. Setters return the handle for chaining:
//
//   tweens.Scale(panel.transform(), {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });

#include <functional>
#include <memory>

#include "engine/tween/ease.h"

namespace engine {

class Component;
class SceneObject;

namespace detail {
struct TweenState;
}

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every second loop runs backwards (ping-pong)
};

class Tween {
public:
    Tween() = default;

    // Exists and has neither completed nor been killed.
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] bool isPlaying() const;
    // Seconds of one loop, without the delay.
    [[nodiscard]] float duration() const;
    // Seconds advanced since it started playing, the delay included.
    [[nodiscard]] float elapsed() const;
    // Loops completed so far.
    [[nodiscard]] int completedLoops() const;

    Tween& SetEase(Ease ease);
    // `loops` passes in all; -1 repeats forever. A count of 2 with Yoyo goes there and back.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds to wait after Play before the first pass.
    Tween& SetDelay(float seconds);
    // Advance on unscaled time (keeps running at time scale 0).
    Tween& SetUnscaled(bool unscaled);
    // Ends the tween silently (no callback) once the object or component is removed.
    Tween& SetLink(SceneObject& owner);
    Tween& SetLink(Component& owner);
    // Runs after every advance, once the new value was written.
    Tween& OnUpdate(std::function<void()> callback);
    // Runs once, when the last loop has ended (or on Kill(true)).
    Tween& OnComplete(std::function<void()> callback);

    Tween& Play();
    Tween& Pause();
    // Ends the tween. With `complete`, it first jumps to its end value and runs its completion
    // callback. A tween inside a sequence is controlled by its sequence: call Kill on the sequence.
    void Kill(bool complete = false);

    friend bool operator==(const Tween& a, const Tween& b) { return a.lock() == b.lock(); }

protected:
    friend class TweenService;
    friend class Sequence;
    explicit Tween(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}
    [[nodiscard]] std::shared_ptr<detail::TweenState> lock() const;
    std::weak_ptr<detail::TweenState> state_;
};

// Tweens played one after another. A tween added to a sequence leaves the service's own list and
// runs only as part of the sequence; add tweens before the sequence first plays.
class Sequence : public Tween {
public:
    Sequence() = default;
    // Starts after everything added so far.
    Sequence& Append(Tween tween);
    // Starts together with the last appended tween.
    Sequence& Join(Tween tween);
    // Starts at `atSeconds` from the start of the sequence.
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);

private:
    friend class TweenService;
    explicit Sequence(std::weak_ptr<detail::TweenState> state) : Tween(std::move(state)) {}
    void add(float at, Tween tween, bool join);
};

}  // namespace engine
