#pragma once
// The window's input source: translates SDL events (mouse, touch fingers, keys) into input events.
// The window loop hands it every event it polls; SDL stays out of this header. Window coordinates
// (origin top-left) are flipped to screen pixels (origin bottom-left) with the window size.

#include <vector>

#include "engine/input/input_event.h"

union SDL_Event;

namespace engine::input {

class SdlInputSource final : public InputSource {
public:
    explicit SdlInputSource(int windowWidth = 1280, int windowHeight = 720);

    void setWindowSize(int width, int height);
    // Translates one event; events that are not input are ignored. Mouse events that SDL made up
    // from touches are dropped, since the finger events already carry them.
    void handleEvent(const SDL_Event& event);

    void drain(std::vector<InputEvent>& out) override;

private:
    std::vector<InputEvent> queue_;
    int width_;
    int height_;
};

}  // namespace engine::input
