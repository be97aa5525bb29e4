/*
 * Turns polled SDL events into input events and holds them until the next drain(). handleEvent()
 * fills one event per call and queues it at the end, unless a branch returns early to drop it.
 * Resize events are dropped too, but first update the size that later positions are computed from,
 * so events must arrive in SDL's order.
 */
#include "engine/input/sdl_input_source.h"

#include <SDL.h>

#include <algorithm>

namespace engine::input {

SdlInputSource::SdlInputSource(int windowWidth, int windowHeight) { setWindowSize(windowWidth, windowHeight); }

void SdlInputSource::setWindowSize(int width, int height) {
    // A floor of 1 keeps the size positive even for a window reported as zero or negative.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void SdlInputSource::handleEvent(const SDL_Event& ev) {
    InputEvent e;
    const auto mouseAt = [&](int x, int y) {
        e.pointer = kMousePointer;
        e.position = {static_cast<float>(x), static_cast<float>(height_ - y)};
    };
    // Finger positions are fractions of the window.
    const auto fingerAt = [&](const SDL_TouchFingerEvent& f) {
        // Finger ids are 64-bit; the low bits tell the few fingers of one touch apart.
        e.pointer = static_cast<int>(f.fingerId & 0x3fffffff);
        // Finger y grows downwards: in a 1280 by 720 window, (0.5, 0.25) becomes (640, 540).
        e.position = {f.x * static_cast<float>(width_), (1.0f - f.y) * static_cast<float>(height_)};
    };
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
            e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            mouseAt(ev.button.x, ev.button.y);
            break;
        case SDL_MOUSEMOTION:
            // Motion is passed on whether or not a button is held, so moves can arrive without a
            // preceding PointerDown.
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            e.type = InputEvent::Type::PointerMove;
            mouseAt(ev.motion.x, ev.motion.y);
            break;
        case SDL_FINGERDOWN:
            e.type = InputEvent::Type::PointerDown;
            fingerAt(ev.tfinger);
            break;
        case SDL_FINGERMOTION:
            e.type = InputEvent::Type::PointerMove;
            fingerAt(ev.tfinger);
            break;
        case SDL_FINGERUP:
            e.type = InputEvent::Type::PointerUp;
            fingerAt(ev.tfinger);
            break;
        case SDL_KEYDOWN:
            // A held key gives one KeyDown, not a stream of repeats.
            if (ev.key.repeat) return;
            e.type = InputEvent::Type::KeyDown;
            switch (ev.key.keysym.sym) {
                case SDLK_SPACE:
                    e.key = Key::Space;
                    break;
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    e.key = Key::Escape;
                    break;
                case SDLK_HOME:
                case SDLK_AC_HOME:
                    e.key = Key::Home;
                    break;
                default:
                    return;
            }
            break;
        case SDL_WINDOWEVENT:
            // Positions already queued keep the size they were converted with.
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) setWindowSize(ev.window.data1, ev.window.data2);
            return;
        default:
            return;
    }
    queue_.push_back(e);
}

void SdlInputSource::drain(std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

}  // namespace engine::input
