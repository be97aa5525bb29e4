#pragma once
// The device-neutral events an input source produces for the input service.

#include <glm/glm.hpp>
#include <vector>

namespace engine::input {

enum class Key { Space, Escape, Home };

// Pointer id of the mouse; touches use their own non-negative ids.
inline constexpr int kMousePointer = -1;

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown };
    Type type = Type::PointerMove;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left, y up
    int pointer = kMousePointer;
    Key key = Key::Space;
};

// Where the input service takes each frame's events from (a device, a script).
class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends the events that arrived since the last call, oldest first.
    virtual void drain(std::vector<InputEvent>& out) = 0;
};

}  // namespace engine::input
