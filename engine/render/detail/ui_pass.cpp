/*
 * Draws the interface as blended triangles in pixels, y pointing up. After init has built the
 * program and vertex layout, draw sets the OpenGL state once and walks the draw list in order, so
 * later items cover earlier ones. Images, line graphics and texts all end in triangles, textured
 * or texturedTriangles, which refill the one vertex buffer and draw at once, relying on the
 * program, vertex array and buffer that draw has bound. Picture and text textures are kept between
 * frames.
 */
#include "engine/render/detail/ui_pass.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>

#include "engine/core/log.h"
#include "engine/render/detail/gl_program.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_picture.h"
#include "engine/render/text_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/line_graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine::render::detail {

namespace {

// Quads and fans in pixels (origin bottom-left), optionally textured (text).
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";
// Text textures are white, so multiplying by uColor tints them; a picture keeps its own colours
// when uColor is white.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform bool uTextured;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = uTextured ? uColor * texture(uTexture, vUv) : uColor; })";

// Returns a plain triangle list, not a fan: 20 slices of 18 degrees, each made of the centre and
// two rim points, 60 points in all.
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

// Needs the OpenGL context to be current. Deleting name 0 does nothing, so unknown pictures and an
// init that stopped early need no check.
UiPass::~UiPass() {
    for (const auto& [name, tex] : pictures_) glDeleteTextures(1, &tex);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

bool UiPass::init(std::string& error) {
    program_ = buildProgram(kUiVertex, kUiFragment, error);
    // Success is judged by the text alone, so `error` must be empty on entry. The program id stays
    // in program_ for the destructor.
    if (!error.empty()) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // A vertex is four floats, x, y, u, v: 16 bytes, with u at byte 8. The call records the buffer
    // bound at that moment, so vbo_ has to be bound first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void UiPass::draw(const ui::UiSystem& ui, int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75, where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::vector<ui::UiDrawItem> items;
    std::vector<ui::Polyline> lines;
    ui.collectDrawList(items);
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The vertex array does not remember this binding, and the glBufferData calls below write to
    // whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    for (const auto& item : items) {
        if (item.color.a <= 0.0f) continue;
        if (item.kind == ui::UiDrawItem::Kind::Image) {
            drawImage(item);
            continue;
        }
        if (item.kind == ui::UiDrawItem::Kind::Lines) {
            lines.clear();
            item.lines->collectLines(item.rect, lines);
            const float lineWidth = item.lines->lineWidth * item.pixelsPerUnit;
            for (const auto& line : lines) triangles(ui::lineTriangles(line, lineWidth), item.color);
            continue;
        }
        drawText(item);
    }
}

void UiPass::drawImage(const ui::UiDrawItem& item) {
    const ui::Image& image = *item.image;
    const GLuint tex = image.sprite.empty() ? 0 : pictureTexture(image.sprite);
    // Both branches draw the same fill triangles. The picture is mapped over the full rectangle,
    // so a partial fill cuts it off instead of squeezing it.
    if (tex == 0)
        triangles(image.fillTriangles(item.rect), item.color);
    else
        texturedTriangles(tex, image.fillTriangles(item.rect), item.rect.min(), item.rect.max(), item.color);
}

GLuint UiPass::pictureTexture(const std::string& name) {
    if (const auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    GLuint tex = 0;
    if (const auto p = def_.pictures.find(name); p != def_.pictures.end()) {
        const Image8 img = paintSprite(p->second);
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        // Unpack alignment is context-wide state that other uploads may have changed. RGBA rows
        // are always a multiple of 4 bytes long, so 4 means no padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture
        // would be incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        log_.error("Render: no sprite \"" + name + "\" in the project's sprites; its images draw flat");
    }
    // Stores 0 for an unknown name too, so the next lookup returns early and the error is logged
    // once.
    pictures_.emplace(name, tex);
    return tex;
}

void UiPass::drawText(const ui::UiDrawItem& item) {
    const ui::Text& text = *item.text;
    const float alpha = item.color.a;
    const TextBox box{item.rect, text.alignment, item.pixelsPerUnit, text.fontSize};
    // Measures a piece by rendering it into the text cache, so layout uses the very sizes that are
    // drawn. Only the size is kept, because a later get may empty the cache.
    auto measure = [&](const std::string& s, int size, bool bold) -> std::optional<glm::vec2> {
        const TextTexture* t = texts_.get(s, size, bold);
        if (!t) return std::nullopt;
        return glm::vec2(static_cast<float>(t->w), static_cast<float>(t->h));
    };
    for (const PlacedPiece& p : layoutText(text.runs(), box, measure)) {
        // A run brings its own colour; of the item's colour only the alpha counts. A run at 0.8 in
        // an item at 0.5 is drawn at 0.4.
        glm::vec4 c = glm::clamp(p.run->style.color, glm::vec4(0.0f), glm::vec4(1.0f));
        c.a *= alpha;
        // The texture is looked up again here, and used before the next get can invalidate the
        // pointer. A piece that no font renders is skipped.
        if (!p.run->isSprite()) {
            if (const TextTexture* t = texts_.get(p.text, p.pixelSize, p.run->style.bold))
                textured(t->tex, p.origin, p.origin + p.size, c);
        } else if (const InlineSprite* s = findSprite(def_.sprites, text.spriteSet, p.run->sprite)) {
            glm::vec4 sc = s->color;
            sc.a *= alpha;
            // An inline sprite is a dot in its own colour, centred in its piece: 20 pixels wide at
            // size 0.8 gives a radius of 8.
            triangles(circle(p.origin + p.size * 0.5f, p.size.x * s->size * 0.5f), sc);
        } else if (missingSprites_.emplace(text.spriteSet, p.run->sprite).second) {
            // Reached only when the set and number were newly added to missingSprites_, which
            // keeps the log from filling up every frame.
            log_.error("Render: no sprite " + std::to_string(p.run->sprite) + " in the sprite set \"" + text.spriteSet +
                       "\"; it is not drawn");
        }
    }
}

void UiPass::triangles(const std::vector<glm::vec2>& pts, const glm::vec4& color) {
    if (pts.empty()) return;
    scratch_.clear();
    // The two zeros fill the texture coordinates that the shared vertex layout requires; the
    // shader ignores them while uTextured is 0.
    for (auto p : pts) scratch_.insert(scratch_.end(), {p.x, p.y, 0.0f, 0.0f});
    glUniform1i(glGetUniformLocation(program_, "uTextured"), 0);
    glUniform4fv(glGetUniformLocation(program_, "uColor"), 1, glm::value_ptr(color));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pts.size()));
}

void UiPass::texturedTriangles(GLuint tex, const std::vector<glm::vec2>& pts, glm::vec2 lo, glm::vec2 hi,
                               const glm::vec4& color) {
    if (pts.empty()) return;
    // The lower bound avoids dividing by zero when the rectangle has no width or height.
    const glm::vec2 span = glm::max(hi - lo, glm::vec2(1e-6f));
    scratch_.clear();
    for (auto p : pts) {
        const glm::vec2 uv = (p - lo) / span;
        // Pixels count upwards but the texture's first row is its top, so v is flipped: at y = 250
        // in a rectangle from 100 to 300, uv.y is 0.75 and v is 0.25.
        scratch_.insert(scratch_.end(), {p.x, p.y, uv.x, 1.0f - uv.y});
    }
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(glGetUniformLocation(program_, "uTextured"), 1);
    glUniform4fv(glGetUniformLocation(program_, "uColor"), 1, glm::value_ptr(color));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pts.size()));
}

void UiPass::textured(GLuint tex, glm::vec2 lo, glm::vec2 hi, const glm::vec4& color) {
    // Two triangles sharing the diagonal from lo to hi; v is 1 along the bottom edge and 0 along
    // the top.
    const float v[] = {lo.x, lo.y, 0, 1, hi.x, lo.y, 1, 1, hi.x, hi.y, 1, 0,
                       lo.x, lo.y, 0, 1, hi.x, hi.y, 1, 0, lo.x, hi.y, 0, 0};
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(glGetUniformLocation(program_, "uTextured"), 1);
    glUniform4fv(glGetUniformLocation(program_, "uColor"), 1, glm::value_ptr(color));
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace engine::render::detail
