/*
 * Copies the window's back buffer into an Image8, turning the rows over on the way. A width or
 * height of zero or less gives an empty image without touching GL.
 */
#include "engine/render/detail/back_buffer.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::render::detail {

Image8 readBackBuffer(int width, int height) {
    Image8 img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows run bottom-up; images top-down.
    img.rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // With height 3, output row 0 comes from raw row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    img.rgba.data() + static_cast<size_t>(y) * row);
    return img;
}

}  // namespace engine::render::detail
