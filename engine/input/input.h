#pragma once
// The input service: the pointer (the first touch, or the left mouse button), the touch count and
// a few keys, sampled once per frame in the input phase from a pluggable source.
//
// Positions are screen pixels with the origin at the bottom-left, y up. "Went down" and "went up"
// hold for the one frame whose sampling saw the press or release; a press and a release within one
// frame report both edges and end not held. The mouse counts as the pointer but not as a touch.
// Besides the state at the end of the frame, the pointer's own events of the frame are kept in
// order (pointerSteps), so a drawing can follow every motion between two frames.
//
// Install: Input::install(engine) (a scripted source until setSource gives another one). The
// scripted source is sampled besides the one set, its events first, so a script and a player can
// drive one window session together.

#include <bitset>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/input/input_event.h"

namespace engine::input {

class ScriptedInputSource;

class Input final : public Service {
public:
    explicit Input(Engine& engine);
    ~Input() override;
    // Adds the service, or returns the one already installed.
    static Input& install(Engine& engine);

    // The device the next samplings read besides the script; shared with whoever feeds it (the
    // window loop). nullptr: the script alone.
    void setSource(std::shared_ptr<InputSource> source);
    // The scripted source, sampled whatever the device.
    ScriptedInputSource& scripted();

    [[nodiscard]] bool pointerHeld() const { return held_; }
    [[nodiscard]] bool pointerWentDown() const { return wentDown_; }
    [[nodiscard]] bool pointerWentUp() const { return wentUp_; }
    // Where the pointer is, pressed or not (the last known position).
    [[nodiscard]] glm::vec2 pointerPosition() const { return position_; }
    // Where this frame's press happened (meaningful when pointerWentDown()).
    [[nodiscard]] glm::vec2 pointerDownPosition() const { return downPosition_; }
    [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }

    // One event of the pointer in this frame: its press, a move while pressed, or its release.
    struct PointerStep {
        enum class Kind { Down, Move, Up };
        Kind kind = Kind::Move;
        glm::vec2 position{0.0f};
    };
    // This frame's steps of the pointer, oldest first (empty in a frame without any).
    [[nodiscard]] const std::vector<PointerStep>& pointerSteps() const { return steps_; }
    [[nodiscard]] bool keyWentDown(Key key) const { return keys_.test(static_cast<size_t>(key)); }

    // "space", "escape", "home" (any case); nothing for another name.
    [[nodiscard]] static std::optional<Key> keyFromName(std::string_view name);

    // Samples this frame's events once; later calls in the same frame do nothing. The interface
    // calls it too, so its clicks see this frame's pointer whatever the service order.
    void sample();
    void frame(FramePhase phase) override;

private:
    void apply(const InputEvent& e);

    std::shared_ptr<InputSource> source_;
    std::shared_ptr<ScriptedInputSource> scripted_;
    std::vector<InputEvent> events_;
    std::vector<PointerStep> steps_;
    int64_t sampledFrame_ = -1;
    bool held_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    glm::vec2 position_{0.0f};
    glm::vec2 downPosition_{0.0f};
    std::optional<int> owner_;  // the pointer id that drives the pointer while held
    std::vector<int> touches_;
    std::bitset<3> keys_;
};

}  // namespace engine::input
