#pragma once
// The off-screen target a frame is drawn into: colour texture and depth buffer the size of the
// window. The window gets a copy; screenshots read the target itself.

#include <epoxy/gl.h>

#include "engine/render/renderer.h"

namespace engine::render::detail {

class RenderTarget {
public:
    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();

    // Makes (or resizes) the target and binds it for drawing.
    void bind(int width, int height);
    // Copies the target to the window's framebuffer and unbinds it.
    void blitToWindow() const;
    // The last frame drawn, top row first; empty before the first frame.
    [[nodiscard]] Image8 read() const;

private:
    GLuint fbo_ = 0, colorTex_ = 0, depthRb_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine::render::detail
