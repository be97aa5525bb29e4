#pragma once
// The interface on top of the scene: images (their named picture, or flat) with their fill, line
// graphics and texts (with their inline sprites), in the interface's draw order, blended, in
// pixels. A picture is painted and uploaded the first time an image names it.

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <map>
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
    void drawImage(const ui::UiDrawItem& item);
    void drawText(const ui::UiDrawItem& item);
    // The texture of a named picture, or 0 (an unknown name is reported once).
    GLuint pictureTexture(const std::string& name);
    // Untextured triangles, and a texture over a rectangle (its top row at the top).
    void triangles(const std::vector<glm::vec2>& pts, const glm::vec4& color);
    void textured(GLuint tex, glm::vec2 lo, glm::vec2 hi, const glm::vec4& color);
    // Triangles inside a rectangle, showing the part of a texture stretched over the rectangle.
    void texturedTriangles(GLuint tex, const std::vector<glm::vec2>& pts, glm::vec2 lo, glm::vec2 hi,
                           const glm::vec4& color);

    const RenderDef& def_;
    Log& log_;
    std::set<std::pair<std::string, int>> missingSprites_;  // reported once each
    std::map<std::string, GLuint, std::less<>> pictures_;   // 0: not a picture (reported)
    TextCache texts_;
    GLuint program_ = 0;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<float> scratch_;
};

}  // namespace engine::render::detail
