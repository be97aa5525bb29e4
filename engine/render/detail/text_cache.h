#pragma once
// Rendered pieces of text as textures, white on transparent (tinted when drawn), one per
// (text, pixel size, face). Fonts open on first use; a piece with a glyph the main font lacks is
// rendered whole in the fallback font (Chinese labels).

#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine::render {
struct RenderDef;
}

namespace engine::render::detail {

struct TextTexture {
    GLuint tex = 0;
    int w = 0, h = 0;  // pixels
};

class TextCache {
public:
    explicit TextCache(const RenderDef& def);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    // The texture of `text`, or nullptr when no font can render it. The pointer is valid until
    // the next call (a full cache is emptied).
    [[nodiscard]] const TextTexture* get(const std::string& text, int pixelSize, bool bold);

private:
    TTF_Font* font(int size, int face);

    const RenderDef& def_;
    bool ttf_ = false;
    std::unordered_map<std::string, TextTexture> textures_;
    std::unordered_map<int, TTF_Font*> fonts_;  // key: size * 4 + face (0 regular, 1 bold, 2 fallback)
};

}  // namespace engine::render::detail
