#pragma once
// A hidden window for a render test, or the reason there is none (no display, or the display
// cannot give one), for the test to skip with.

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/window.h"

namespace test {

inline std::unique_ptr<engine::render::Window> openHiddenWindow(int width, int height, std::string& whyNot) {
    if (!std::getenv("DISPLAY")) {
        whyNot = "no X display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"";
        return nullptr;
    }
    std::string error;
    auto window =
        engine::render::Window::open({.width = width, .height = height, .visible = false, .vsync = false}, error);
    if (!window) whyNot = "cannot open a window on this display: " + error;
    return window;
}

}  // namespace test
