#pragma once
// The tween service: animates values over game time. All tweens advance once per frame in
// FramePhase::Tweens (step 7), by the frame's game time, so they stand still at time scale 0.
// A tween created before that phase advances in it within the same frame; one created inside a
// tween callback first advances in the next frame. Tweens play as soon as they are created unless
// paused (`.Pause()` right after creation, then `.Play()`); they are removed once complete.
//
// Install once: `TweenService::install(engine)`. Tweens of a transform end silently when its
// object is removed; value tweens live until they end unless linked with SetLink.

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/axis.h"
#include "engine/core/handle.h"
#include "engine/core/service.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;
class Transform;

class TweenService final : public Service {
public:
    explicit TweenService(Engine& engine);
    ~TweenService() override;

    // Adds the service to `engine`, or returns the one already there.
    static TweenService& install(Engine& engine);
    // The service of `engine`; logs one error and returns nullptr when it was not installed.
    [[nodiscard]] static TweenService* of(Engine& engine);

    // Easing of new tweens; OutQuad unless changed.
    Ease defaultEase = Ease::OutQuad;

    // A float from `from` to `to` over `seconds`; `onValue` receives the value after each advance.
    [[nodiscard]] Tween Value(float from, float to, float seconds, std::function<void(float)> onValue);

    // A float reached through a getter and a setter; the start value is read when the tween starts.
    // Link it (SetLink) to the object that the functions touch.
    [[nodiscard]] Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float seconds);
    // The same for a float of an owner reached through a handle: ends silently with the owner.
    template <class T>
    [[nodiscard]] Tween Float(Ref<T> owner, std::function<float(T&)> get, std::function<void(T&, float)> set, float to,
                              float seconds) {
        Tween t = Float(
            [owner, get] {
                T* o = owner.get();
                return o ? get(*o) : 0.0f;
            },
            [owner, set](float v) {
                if (T* o = owner.get()) set(*o, v);
            },
            to, seconds);
        if (T* o = owner.get()) t.SetLink(*o);
        return t;
    }

    // Transform tweens, linked to the transform's object.
    [[nodiscard]] Tween Scale(Transform& transform, const glm::vec3& to, float seconds);
    [[nodiscard]] Tween ScaleAxis(Transform& transform, Axis axis, float to, float seconds);
    // The vertical (y) scale, as interface panels fold open and shut.
    [[nodiscard]] Tween ScaleY(Transform& transform, float to, float seconds) {
        return ScaleAxis(transform, Axis::Y, to, seconds);
    }
    [[nodiscard]] Tween LocalMove(Transform& transform, const glm::vec3& to, float seconds);
    [[nodiscard]] Tween LocalMoveAxis(Transform& transform, Axis axis, float to, float seconds);
    [[nodiscard]] Tween LocalMoveX(Transform& t, float to, float seconds) {
        return LocalMoveAxis(t, Axis::X, to, seconds);
    }
    [[nodiscard]] Tween LocalMoveY(Transform& t, float to, float seconds) {
        return LocalMoveAxis(t, Axis::Y, to, seconds);
    }
    [[nodiscard]] Tween LocalMoveZ(Transform& t, float to, float seconds) {
        return LocalMoveAxis(t, Axis::Z, to, seconds);
    }

    // An empty sequence, playing (it starts with the first frame after tweens were added).
    [[nodiscard]] Sequence CreateSequence();

    // Kills every tween linked to `owner`; returns how many.
    int KillLinked(const SceneObject& owner, bool complete = false);
    int KillAll(bool complete = false);
    // Tweens and sequences in the service's list (not counting those inside sequences).
    [[nodiscard]] size_t activeCount() const;

    void frame(FramePhase phase) override;

private:
    friend class Tween;
    friend class Sequence;
    struct Impl;
    Tween make(std::shared_ptr<detail::TweenState> state);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
