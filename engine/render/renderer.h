#pragma once
// The renderer of a window build: a sky gradient, every active MeshRenderer lit by one directional
// light, the particles of the particle systems, then the interface (images with their fill, texts
// with inline sprites) on top. Each is a pass of its own (detail/*_pass.h, particle_pass.h); text
// layout is engine/render/text_layout.h.
//
// Each frame draws straight into the window's back buffer; screenshots read it back before the
// frame is shown (Window::present). The camera is given as a view-projection matrix (the
// render phase uses the last one set). Rendering also keeps the Screen service's size equal to
// the window's.
//
// The project supplies the window's title ("title" in project.json), the sprite sets of inline
// pictures ("spriteSets", engine/render/sprite_set.h) and the pictures images draw by name
// ("sprites", engine/render/sprite_picture.h); the engine knows none of them.
//
// Install: Renderer::install(engine, window) once the window is open; nullptr (and an error line)
// when the OpenGL resources cannot be made.

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/render/image8.h"
#include "engine/render/sprite_picture.h"
#include "engine/render/sprite_set.h"

namespace engine::render {

class Window;

struct RenderDef {
    glm::vec3 lightDirection{-0.3f, -1.0f, -0.6f};  // the way the light travels
    float ambient = 0.35f;                          // lit = colour * (ambient + (1 - ambient) * n.l)
    glm::vec4 skyTop{0.30f, 0.55f, 0.90f, 1.0f};
    glm::vec4 skyBottom{0.80f, 0.88f, 0.97f, 1.0f};
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string fallbackFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";  // Chinese glyphs
    SpriteSets sprites;                                                           // empty: the project's sprite sets
    SpritePictures pictures;  // empty: the project's "sprites", the pictures images draw by name
};

class Renderer final : public Service {
public:
    Renderer(Engine& engine, Window& window, RenderDef def);
    ~Renderer() override;
    static Renderer* install(Engine& engine, Window& window, RenderDef def = {});

    [[nodiscard]] bool ready() const;
    void setViewProjection(const glm::mat4& viewProjection) { viewProjection_ = viewProjection; }
    // Draws the scene and the interface now.
    void render(const glm::mat4& viewProjection);
    // The last frame drawn, while it is not yet shown (before Window::present).
    [[nodiscard]] Image8 readPixels() const;
    // False (and an error line "Render: ...") when the file cannot be written.
    bool saveScreenshot(const std::filesystem::path& file) const;

    void frame(FramePhase phase) override;

private:
    struct Gl;
    Window& window_;
    RenderDef def_;
    glm::mat4 viewProjection_{1.0f};
    std::unique_ptr<Gl> gl_;
};

}  // namespace engine::render
