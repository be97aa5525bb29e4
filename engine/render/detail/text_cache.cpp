/*
 * Turns strings into GL textures through SDL_ttf and keeps them for reuse. get picks a font,
 * switches to the fallback face if a glyph is missing, and looks the text up by content, size and
 * face; only on a miss does it render and upload. Fonts are opened on demand by font() and kept
 * until destruction, while textures are dropped all together when there are too many.
 */
#include "engine/render/detail/text_cache.h"

#include <SDL.h>

#include <vector>

#include "engine/render/renderer.h"

namespace engine::render::detail {

namespace {

// Past this many pieces the cache starts over rather than grow with every changing label.
constexpr size_t kMaxTextures = 1024;

// Code points of a UTF-8 text (bad bytes read as U+FFFD).
std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length, with 0 for a byte that cannot start
        // one.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A stray byte or a sequence cut off by the end of the text costs one byte, so the loop
        // always advances.
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits. For the bytes C3 A9, n is 2 and C3 & 1F leaves 3; the
        // next line makes (3 << 6) | 29 = E9, all in hexadecimal but the shift.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

}  // namespace

TextCache::TextCache(const RenderDef& def) : def_(def) { ttf_ = TTF_WasInit() > 0 || TTF_Init() == 0; }

TextCache::~TextCache() {
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.tex);
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttf_) TTF_Quit();
}

TTF_Font* TextCache::font(int size, int face) {
    // face runs from 0 to 2, so four keys per size never collide: size 16 bold is 65, size 17
    // regular is 68.
    const int key = size * 4 + face;
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string& path = face == 2 ? def_.fallbackFont : face == 1 ? def_.boldFont : def_.font;
    TTF_Font* f = ttf_ ? TTF_OpenFont(path.c_str(), size) : nullptr;
    if (!f && face == 1 && ttf_) {  // no bold face: the regular one, emboldened
        f = TTF_OpenFont(def_.font.c_str(), size);
        if (f) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    // A failed open is stored as null too, so a missing file is not tried again on each call.
    fonts_[key] = f;
    return f;
}

const TextTexture* TextCache::get(const std::string& s, int size, bool bold) {
    TTF_Font* f = font(size, bold ? 1 : 0);
    if (!f) return nullptr;
    bool fallback = false;
    for (uint32_t cp : codepoints(s)) {
        // ASCII is assumed to be in the font. The first other character it lacks moves the whole
        // string to the fallback, since a texture is rendered with one font; if the fallback does
        // not open, the first font stays.
        if (cp > 0x7F && !TTF_GlyphIsProvided32(f, cp)) {
            if (TTF_Font* fb = font(size, 2)) f = fb, fallback = true;
            break;
        }
    }
    std::string key = s;
    // Without the separator, "A1" at size 2 and "A" at size 12 would share a key. Bold and regular
    // requests that fall back share one texture, as the fallback has a single face.
    key += '\x1f';
    key += std::to_string(size) + (fallback ? "f" : bold ? "b" : "r");
    if (auto it = textures_.find(key); it != textures_.end()) return &it->second;
    // Clearing ends the life of the pointers handed out earlier, so a caller must not keep one
    // across a later get.
    if (textures_.size() > kMaxTextures) {
        for (auto& [k, t] : textures_) glDeleteTextures(1, &t.tex);
        textures_.clear();
    }
    // Rendered in white, and colour is not in the key, so one texture can serve any tint. A
    // failure returns null and is not cached.
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // On little-endian machines this format lies in memory as R, G, B, A, the order glTexImage2D
    // is told to read.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    TextTexture t;
    t.w = rgba->w;
    t.h = rgba->h;
    glGenTextures(1, &t.tex);
    glBindTexture(GL_TEXTURE_2D, t.tex);
    // SDL may pad rows, and GL counts the row length in pixels: a pitch of 48 bytes means 12, even
    // if the text is 10 wide. It is set back to 0 below because the setting would skew later
    // uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    return &textures_.emplace(std::move(key), t).first->second;
}

}  // namespace engine::render::detail
