/*
 * Builds the drawing passes once against the window's OpenGL context, then runs them in a fixed
 * order for each frame. Construction fills gaps in the definition from the project before the
 * passes are initialised, and the presence of gl_ afterwards is the single record of success. The
 * frame's size is stored with the passes, so a later screenshot reads back the area that was
 * drawn.
 */
#include "engine/render/renderer.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/render/detail/back_buffer.h"
#include "engine/render/detail/mesh_pass.h"
#include "engine/render/detail/sky_pass.h"
#include "engine/render/detail/ui_pass.h"
#include "engine/render/particle_pass.h"
#include "engine/render/window.h"
#include "engine/screen/screen.h"
#include "engine/ui/ui_system.h"

namespace engine::render {

// The GL side: the passes in drawing order and the size of the last frame; alive while the
// window's context is.
struct Renderer::Gl {
    Gl(const RenderDef& def, Log& log) : ui(def, log) {}
    detail::SkyPass sky;
    detail::MeshPass meshes;
    detail::UiPass ui;
    std::unique_ptr<ParticlePass> particles;  // made once the context is known to work
    int width = 0, height = 0;                // of the last frame drawn
    std::string error;

    // Stops at the first pass that fails, leaving the later ones uninitialised.
    bool init() { return sky.init(error) && meshes.init(error) && ui.init(error); }
};

Renderer::Renderer(Engine& engine, Window& window, RenderDef def)
    : Service(engine), window_(window), def_(std::move(def)), gl_(std::make_unique<Gl>(def_, engine.log())) {
    // Sprites given by the caller replace the project's whole; the two are not merged.
    if (def_.sprites.empty()) def_.sprites = readSpriteSets(engine.project(), engine.log());
    if (def_.pictures.empty()) def_.pictures = readSpritePictures(engine.project(), engine.log());
    if (const auto t = engine.project().find("title"); t != engine.project().end()) {
        if (t->is_string())
            window.setTitle(t->get<std::string>());
        else
            engine.log().error("Render: project \"title\" must be a text");
    }
    if (!gl_->init()) {
        engine.log().error("Render: cannot build the OpenGL resources: " + gl_->error);
        // Dropping gl_ makes ready() false and turns later render() calls into no-ops.
        gl_.reset();
        return;
    }
    gl_->particles = std::make_unique<ParticlePass>();
    // Not fatal: the renderer stays ready and render() skips this pass.
    if (!gl_->particles->ready()) engine.log().error("Render: particles are not drawn: " + gl_->particles->error());
    engine.log().info("Render: " + window.glVersion());
}

// Defaulted here because unique_ptr needs the complete Gl to delete it.
Renderer::~Renderer() = default;

Renderer* Renderer::install(Engine& engine, Window& window, RenderDef def) {
    // A repeated install ignores its window and def, and after a failed first attempt returns
    // nullptr without retrying.
    if (auto* r = engine.service<Renderer>()) return r->ready() ? r : nullptr;
    auto& r = engine.addService<Renderer>(window, std::move(def));
    return r.ready() ? &r : nullptr;
}

bool Renderer::ready() const { return gl_ != nullptr; }

void Renderer::frame(FramePhase phase) {
    if (phase == FramePhase::Render && gl_) render(viewProjection_);
}

void Renderer::render(const glm::mat4& viewProjection) {
    if (!gl_) return;
    Gl& g = *gl_;
    // A zero-sized window is drawn as 1 x 1.
    const int w = std::max(1, window_.width());
    const int h = std::max(1, window_.height());
    if (auto* screen = engine().service<Screen>()) screen->setSize(w, h);
    // Straight into the window's back buffer: no copy of the frame unless a screenshot asks.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    g.width = w;
    g.height = h;
    g.sky.draw(def_.skyTop, def_.skyBottom);
    g.meshes.draw(engine(), viewProjection, def_);
    if (g.particles->ready()) g.particles->draw(engine(), viewProjection);
    if (auto* ui = engine().service<ui::UiSystem>()) g.ui.draw(*ui, w, h);
}

Image8 Renderer::readPixels() const { return gl_ ? detail::readBackBuffer(gl_->width, gl_->height) : Image8{}; }

bool Renderer::saveScreenshot(const std::filesystem::path& file) const {
    const Image8 img = readPixels();
    // The last argument is the row stride in bytes: four per pixel, so 1280 pixels give 5120.
    if (img.width == 0 ||
        !stbi_write_png(file.string().c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
        engine().log().error("Render: cannot write the screenshot " + file.string());
        return false;
    }
    return true;
}

}  // namespace engine::render
