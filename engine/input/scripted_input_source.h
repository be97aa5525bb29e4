#pragma once
// An input source driven by code: the headless runner's script and tests. Each call queues one
// event for the next frame's sampling. The scripted pointer is a touch (touch count 1 while held)
// unless another pointer id is given: kMousePointer, or the id of another touch (a replayed
// window session's own pointers).

#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine::input {

class ScriptedInputSource final : public InputSource {
public:
    static constexpr int kScriptPointer = 0;

    void pointerDown(float x, float y, int pointer = kScriptPointer) {
        push(InputEvent::Type::PointerDown, {x, y}, pointer);
    }
    void pointerMove(float x, float y, int pointer = kScriptPointer) {
        push(InputEvent::Type::PointerMove, {x, y}, pointer);
    }
    void pointerUp(float x, float y, int pointer = kScriptPointer) {
        push(InputEvent::Type::PointerUp, {x, y}, pointer);
    }
    void key(Key k) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = k;
        queue_.push_back(e);
    }
    // "space", "escape" or "home"; false (nothing queued) for another name.
    bool key(std::string_view name);

    void drain(std::vector<InputEvent>& out) override {
        out.insert(out.end(), queue_.begin(), queue_.end());
        queue_.clear();
    }
    [[nodiscard]] size_t pending() const { return queue_.size(); }

private:
    void push(InputEvent::Type type, glm::vec2 p, int pointer) {
        InputEvent e;
        e.type = type;
        e.position = p;
        e.pointer = pointer;
        queue_.push_back(e);
    }
    std::vector<InputEvent> queue_;
};

}  // namespace engine::input
