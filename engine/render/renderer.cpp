#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/window.h"
#include "engine/screen/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/line_graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine::render {

namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPos, 1.0);
})";
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform float uAmbient;
out vec4 outColor;
void main() {
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    outColor = vec4(uColor.rgb * (uAmbient + (1.0 - uAmbient) * diffuse), uColor.a);
})";
// The sky: one triangle covering the screen, blended from the bottom colour to the top one.
const char* kSkyVertex = R"(#version 330 core
out float vHeight;
void main() {
    vec2 p = vec2((gl_VertexID & 1) * 4.0 - 1.0, (gl_VertexID & 2) * 2.0 - 1.0);
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
})";
const char* kSkyFragment = R"(#version 330 core
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 outColor;
void main() { outColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)); })";
// Interface quads and fans in pixels (origin bottom-left), optionally textured (text).
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform bool uTextured;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = uTextured ? uColor * texture(uTexture, vUv) : uColor; })";

GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
    }
    return s;
}

GLuint program(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok && error.empty()) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = log;
    }
    return p;
}

// Code points of a UTF-8 text (bad bytes read as U+FFFD).
std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

}  // namespace

// The GL objects and the text cache; alive while the window's context is.
struct Renderer::Gl {
    GLuint meshProgram = 0, skyProgram = 0, uiProgram = 0;
    struct Mesh {
        GLuint vao = 0, vbo = 0;
        GLsizei count = 0;
    };
    std::array<Mesh, 5> meshes{};
    GLuint uiVao = 0, uiVbo = 0, emptyVao = 0;
    GLuint fbo = 0, colorTex = 0, depthRb = 0;
    int targetW = 0, targetH = 0;
    std::string error;

    // Rendered text pieces, white on transparent, tinted when drawn.
    struct TextTexture {
        GLuint tex = 0;
        int w = 0, h = 0;
    };
    std::unordered_map<std::string, TextTexture> textCache;
    std::unordered_map<int, TTF_Font*> fonts;  // key: size * 4 + face (0 regular, 1 bold, 2 fallback)
    bool ttf = false;
    std::vector<float> scratch;

    ~Gl() {
        for (auto& [k, t] : textCache) glDeleteTextures(1, &t.tex);
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        if (ttf) TTF_Quit();
        for (auto& m : meshes) {
            glDeleteBuffers(1, &m.vbo);
            glDeleteVertexArrays(1, &m.vao);
        }
        glDeleteBuffers(1, &uiVbo);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &colorTex);
        glDeleteRenderbuffers(1, &depthRb);
        glDeleteProgram(meshProgram);
        glDeleteProgram(skyProgram);
        glDeleteProgram(uiProgram);
    }

    bool init() {
        meshProgram = program(kMeshVertex, kMeshFragment, error);
        skyProgram = program(kSkyVertex, kSkyFragment, error);
        uiProgram = program(kUiVertex, kUiFragment, error);
        if (!error.empty()) return false;
        for (int k = 0; k < 5; ++k) {
            const auto data = buildMesh(static_cast<MeshKind>(k));
            Mesh& m = meshes[static_cast<size_t>(k)];
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(MeshVertex)), data.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            m.count = static_cast<GLsizei>(data.size());
        }
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
        glGenVertexArrays(1, &emptyVao);
        glBindVertexArray(0);
        ttf = TTF_WasInit() > 0 || TTF_Init() == 0;
        return true;
    }

    void ensureTarget(int w, int h) {
        if (w == targetW && h == targetH && fbo) return;
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenTextures(1, &colorTex);
            glGenRenderbuffers(1, &depthRb);
        }
        targetW = w;
        targetH = h;
        glBindTexture(GL_TEXTURE_2D, colorTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    }

    TTF_Font* font(const RenderDef& def, int size, int face) {
        const int key = size * 4 + face;
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        const std::string& path = face == 2 ? def.fallbackFont : face == 1 ? def.boldFont : def.font;
        TTF_Font* f = ttf ? TTF_OpenFont(path.c_str(), size) : nullptr;
        if (!f && face == 1 && ttf) {  // no bold face: the regular one, emboldened
            f = TTF_OpenFont(def.font.c_str(), size);
            if (f) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        }
        fonts[key] = f;
        return f;
    }

    // The texture of one piece of text, rendered once per (text, size, face).
    const TextTexture* text(const RenderDef& def, const std::string& s, int size, bool bold) {
        TTF_Font* f = font(def, size, bold ? 1 : 0);
        if (!f) return nullptr;
        // A piece with any glyph the main font lacks is drawn whole in the fallback font.
        bool fallback = false;
        for (uint32_t cp : codepoints(s)) {
            if (cp > 0x7F && !TTF_GlyphIsProvided32(f, cp)) {
                if (TTF_Font* fb = font(def, size, 2)) f = fb, fallback = true;
                break;
            }
        }
        std::string key = s;
        key += '\x1f';
        key += std::to_string(size) + (fallback ? "f" : bold ? "b" : "r");
        if (auto it = textCache.find(key); it != textCache.end()) return &it->second;
        if (textCache.size() > 1024) {
            for (auto& [k, t] : textCache) glDeleteTextures(1, &t.tex);
            textCache.clear();
        }
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) return nullptr;
        TextTexture t;
        t.w = rgba->w;
        t.h = rgba->h;
        glGenTextures(1, &t.tex);
        glBindTexture(GL_TEXTURE_2D, t.tex);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        SDL_FreeSurface(rgba);
        return &textCache.emplace(std::move(key), t).first->second;
    }

    // Untextured triangles in pixels.
    void triangles(const std::vector<glm::vec2>& pts, const glm::vec4& color) {
        if (pts.empty()) return;
        scratch.clear();
        for (auto p : pts) scratch.insert(scratch.end(), {p.x, p.y, 0.0f, 0.0f});
        glUniform1i(glGetUniformLocation(uiProgram, "uTextured"), 0);
        glUniform4fv(glGetUniformLocation(uiProgram, "uColor"), 1, glm::value_ptr(color));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pts.size()));
    }

    // A texture over a pixel rectangle (the text surface's top row at the top).
    void textured(GLuint tex, glm::vec2 lo, glm::vec2 hi, const glm::vec4& color) {
        const float v[] = {lo.x, lo.y, 0, 1, hi.x, lo.y, 1, 1, hi.x, hi.y, 1, 0,
                           lo.x, lo.y, 0, 1, hi.x, hi.y, 1, 0, lo.x, hi.y, 0, 0};
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(glGetUniformLocation(uiProgram, "uTextured"), 1);
        glUniform4fv(glGetUniformLocation(uiProgram, "uColor"), 1, glm::value_ptr(color));
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
};

Renderer::Renderer(Engine& engine, Window& window, RenderDef def)
    : Service(engine), window_(window), def_(std::move(def)), gl_(std::make_unique<Gl>()) {
    if (!gl_->init()) {
        engine.log().error("Render: cannot build the OpenGL resources: " + gl_->error);
        gl_.reset();
        return;
    }
    engine.log().info("Render: " + window.glVersion());
}

Renderer::~Renderer() = default;

Renderer* Renderer::install(Engine& engine, Window& window, RenderDef def) {
    if (auto* r = engine.service<Renderer>()) return r->ready() ? r : nullptr;
    auto& r = engine.addService<Renderer>(window, std::move(def));
    return r.ready() ? &r : nullptr;
}

bool Renderer::ready() const { return gl_ != nullptr; }

void Renderer::frame(FramePhase phase) {
    if (phase == FramePhase::Render && gl_) render(viewProjection_);
}

namespace {

// Lines of (run, text piece) pairs: runs split at '\n'.
struct Piece {
    const ui::TextRun* run;
    std::string text;
};

std::vector<std::vector<Piece>> linesOf(const std::vector<ui::TextRun>& runs) {
    std::vector<std::vector<Piece>> lines(1);
    for (const auto& r : runs) {
        if (r.isSprite()) {
            lines.back().push_back({&r, {}});
            continue;
        }
        size_t start = 0;
        for (;;) {
            const size_t nl = r.text.find('\n', start);
            std::string part = r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!part.empty()) lines.back().push_back({&r, std::move(part)});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    return lines;
}

std::vector<glm::vec2> circle(glm::vec2 c, float r) {
    std::vector<glm::vec2> out;
    constexpr int kSegments = 20;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSegments;
        out.insert(out.end(),
                   {c, c + r * glm::vec2(std::cos(a0), std::sin(a0)), c + r * glm::vec2(std::cos(a1), std::sin(a1))});
    }
    return out;
}

}  // namespace

void Renderer::render(const glm::mat4& viewProjection) {
    if (!gl_) return;
    Gl& g = *gl_;
    const int w = std::max(1, window_.width());
    const int h = std::max(1, window_.height());
    if (auto* screen = engine().service<Screen>()) screen->setSize(w, h);
    g.ensureTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glViewport(0, 0, w, h);

    // Sky.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(g.skyProgram);
    glUniform4fv(glGetUniformLocation(g.skyProgram, "uTop"), 1, glm::value_ptr(def_.skyTop));
    glUniform4fv(glGetUniformLocation(g.skyProgram, "uBottom"), 1, glm::value_ptr(def_.skyBottom));
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // Meshes.
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(g.meshProgram);
    glUniformMatrix4fv(glGetUniformLocation(g.meshProgram, "uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    const glm::vec3 toLight = -glm::normalize(def_.lightDirection);
    glUniform3fv(glGetUniformLocation(g.meshProgram, "uToLight"), 1, glm::value_ptr(toLight));
    glUniform1f(glGetUniformLocation(g.meshProgram, "uAmbient"), def_.ambient);
    const GLint uModel = glGetUniformLocation(g.meshProgram, "uModel");
    const GLint uColor = glGetUniformLocation(g.meshProgram, "uColor");
    for (const MeshRenderer* m : engine().FindAll<MeshRenderer>()) {
        if (!m->enabled()) continue;
        const auto& mesh = g.meshes[static_cast<size_t>(std::clamp(static_cast<int>(m->mesh), 0, 4))];
        const glm::mat4 model = m->transform().localToWorld();
        const glm::vec4 color = glm::clamp(m->color, glm::vec4(0.0f), glm::vec4(1.0f));
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
        glUniform4fv(uColor, 1, glm::value_ptr(color));
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.count);
    }

    // Interface.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (auto* ui = engine().service<ui::UiSystem>()) {
        std::vector<ui::UiDrawItem> items;
        std::vector<ui::Polyline> lines;
        ui->collectDrawList(items);
        glUseProgram(g.uiProgram);
        glUniform2f(glGetUniformLocation(g.uiProgram, "uScreen"), static_cast<float>(w), static_cast<float>(h));
        glUniform1i(glGetUniformLocation(g.uiProgram, "uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(g.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
        for (const auto& item : items) {
            if (item.color.a <= 0.0f) continue;
            if (item.kind == ui::UiDrawItem::Kind::Image) {
                g.triangles(item.image->fillTriangles(item.rect), item.color);
                continue;
            }
            if (item.kind == ui::UiDrawItem::Kind::Lines) {
                lines.clear();
                item.lines->collectLines(item.rect, lines);
                const float width = item.lines->lineWidth * item.pixelsPerUnit;
                for (const auto& line : lines) g.triangles(ui::lineTriangles(line, width), item.color);
                continue;
            }
            drawText(item);
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::drawText(const ui::UiDrawItem& item) {
    Gl& g = *gl_;
    const ui::Text& text = *item.text;
    const float alpha = item.color.a;
    struct Placed {
        const Piece* piece;
        const Gl::TextTexture* tex;
        float width, height;
    };
    const auto lines = linesOf(text.runs());
    std::vector<std::vector<Placed>> placed(lines.size());
    std::vector<float> widths(lines.size(), 0.0f), heights(lines.size(), 0.0f);
    for (size_t l = 0; l < lines.size(); ++l) {
        for (const auto& p : lines[l]) {
            const float px = std::max(1.0f, p.run->style.size * item.pixelsPerUnit);
            Placed q{&p, nullptr, px, px};
            if (!p.run->isSprite()) {
                q.tex = g.text(def_, p.text, static_cast<int>(std::lround(px)), p.run->style.bold);
                if (!q.tex) continue;
                q.width = static_cast<float>(q.tex->w);
                q.height = static_cast<float>(q.tex->h);
            }
            widths[l] += q.width;
            heights[l] = std::max(heights[l], q.height);
            placed[l].push_back(q);
        }
        if (heights[l] == 0.0f) heights[l] = text.fontSize * item.pixelsPerUnit;
    }
    float total = 0.0f;
    for (float hgt : heights) total += hgt;
    float top = item.rect.y + item.rect.height * 0.5f + total * 0.5f;
    for (size_t l = 0; l < placed.size(); ++l) {
        float x = item.rect.x;
        if (text.alignment == ui::TextAlignment::Center) x += (item.rect.width - widths[l]) * 0.5f;
        if (text.alignment == ui::TextAlignment::Right) x += item.rect.width - widths[l];
        const float base = top - heights[l];
        for (const auto& q : placed[l]) {
            glm::vec4 c = glm::clamp(q.piece->run->style.color, glm::vec4(0.0f), glm::vec4(1.0f));
            c.a *= alpha;
            const float y = base + (heights[l] - q.height) * 0.5f;
            if (q.tex) {
                g.textured(q.tex->tex, {x, y}, {x + q.width, y + q.height}, c);
            } else {
                // The coin: a yellow disc one text-size across.
                g.triangles(circle({x + q.width * 0.5f, y + q.height * 0.5f}, q.width * 0.42f),
                            {1.0f, 0.82f, 0.1f, alpha});
            }
            x += q.width;
        }
        top = base;
    }
}

Image8 Renderer::readPixels() const {
    Image8 img;
    if (!gl_ || !gl_->fbo) return img;
    img.width = gl_->targetW;
    img.height = gl_->targetH;
    std::vector<uint8_t> raw(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom-up; images top-down.
    img.rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(img.height - 1 - y) * row, row,
                    img.rgba.data() + static_cast<size_t>(y) * row);
    return img;
}

bool Renderer::saveScreenshot(const std::filesystem::path& file) const {
    const Image8 img = readPixels();
    if (img.width == 0 ||
        !stbi_write_png(file.string().c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
        engine().log().error("Render: cannot write the screenshot " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine::render
