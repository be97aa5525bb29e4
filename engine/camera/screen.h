#pragma once
// The screen size in pixels that cameras take their aspect from, and that screen coordinates
// refer to (origin bottom-left, y up). The window layer sets it when the window resizes; headless
// runs keep the default 1280 x 720. Install with `Screen::install(engine)`; without it cameras use
// the default size.

#include "engine/core/service.h"

namespace engine {

class Engine;

class Screen final : public Service {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    explicit Screen(Engine& engine) : Service(engine) {}
    static Screen& install(Engine& engine);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Sizes below one pixel are clamped to one.
    void setSize(int width, int height);
    [[nodiscard]] float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

    // The size of `engine`'s screen, or the default size when no Screen is installed.
    [[nodiscard]] static int widthOf(const Engine& engine);
    [[nodiscard]] static int heightOf(const Engine& engine);

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
};

}  // namespace engine
