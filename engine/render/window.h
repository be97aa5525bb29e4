#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (functions through libepoxy).
// SDL and GL types stay inside. Opening fails, with a reason, where there is no display; the
// headless runner never opens one.

#include <memory>
#include <string>

namespace engine::input {
class SdlInputSource;
}

namespace engine::render {

struct WindowDef {
    std::string title{};
    int width = 1280;
    int height = 720;
    bool visible = true;  // hidden windows still render (tests, benchmarks)
    bool vsync = true;
};

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window with its context made current, or nullptr with `error` set.
    [[nodiscard]] static std::unique_ptr<Window> open(const WindowDef& def, std::string& error);

    // Hands every pending event to `input` (when given); false once the window was asked to close.
    bool pollEvents(input::SdlInputSource* input);
    void setTitle(const std::string& title);
    [[nodiscard]] std::string title() const;
    // Shows the frame drawn since the last call.
    void present();
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    // "OpenGL 4.5 (Core Profile) Mesa ..." — for the log.
    [[nodiscard]] std::string glVersion() const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
