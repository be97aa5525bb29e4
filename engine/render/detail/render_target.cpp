/*
 * Owns the framebuffer a frame is drawn into, with its colour texture and depth buffer. bind
 * starts a frame and creates or resizes the storage when needed; blitToWindow then copies the
 * colour to the window, and read fetches the same pixels for the CPU. Both use the size given to
 * the last bind.
 */
#include "engine/render/detail/render_target.h"

#include <algorithm>

namespace engine::render::detail {

// Names are still 0 if bind never ran, and GL skips those.
RenderTarget::~RenderTarget() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &colorTex_);
    glDeleteRenderbuffers(1, &depthRb_);
}

void RenderTarget::bind(int width, int height) {
    // Storage is remade only when the size changes or on first use. The GL names are kept across a
    // resize, while the old pixels are lost.
    if (width != width_ || height != height_ || !fbo_) {
        if (!fbo_) {
            glGenFramebuffers(1, &fbo_);
            glGenTextures(1, &colorTex_);
            glGenRenderbuffers(1, &depthRb_);
        }
        width_ = width;
        height_ = height;
        glBindTexture(GL_TEXTURE_2D, colorTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, which this texture does not have.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    }
    // Needed on every call, not just after a resize, because blitToWindow leaves the window's
    // framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width, height);
}

void RenderTarget::blitToWindow() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination rectangles are equal, so pixels are copied one to one; depth stays
    // behind.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image8 RenderTarget::read() const {
    Image8 img;
    if (!fbo_) return img;
    img.width = width_;
    img.height = height_;
    std::vector<uint8_t> raw(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // Only the read binding was changed, so drawing can go on into whichever framebuffer was bound
    // for it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom-up; images top-down.
    img.rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(img.width) * 4;
    // At height 1080, output row 0 is taken from raw row 1079.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(img.height - 1 - y) * row, row,
                    img.rgba.data() + static_cast<size_t>(y) * row);
    return img;
}

}  // namespace engine::render::detail
