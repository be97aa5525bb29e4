#pragma once
// The interface on top of the scene: images with their fill, line graphics and texts (with their
// inline sprites), in the interface's draw order, blended, in pixels.

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/detail/text_cache.h"

namespace engine {
class Log;
}

namespace engine::ui {
class UiSystem;
struct UiDrawItem;
}  // namespace engine::ui

namespace engine::render {
struct RenderDef;
}

namespace engine::render::detail {

class UiPass {
public:
    UiPass(const RenderDef& def, Log& log) : def_(def), log_(log), texts_(def) {}
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;
    ~UiPass();

    bool init(std::string& error);
    void draw(const ui::UiSystem& ui, int width, int height);

private:
    void drawText(const ui::UiDrawItem& item);
    // Untextured triangles, and a texture over a rectangle (its top row at the top).
    void triangles(const std::vector<glm::vec2>& pts, const glm::vec4& color);
    void textured(GLuint tex, glm::vec2 lo, glm::vec2 hi, const glm::vec4& color);

    const RenderDef& def_;
    Log& log_;
    std::set<std::pair<std::string, int>> missingSprites_;  // reported once each
    TextCache texts_;
    GLuint program_ = 0;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<float> scratch_;
};

}  // namespace engine::render::detail
