#pragma once
// Draws the particles of every active ParticleSystem as soft coloured dots that face the camera:
// each particle a square of the system's `size` (world units) in the view plane, its colour the
// system's, fading out over its lifetime and towards the rim of the dot. Drawn after the meshes
// (depth tested, not written) and before the interface, back to front.
//
// buildParticleQuads is the geometry alone, so it is tested without a display.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::render {

struct ParticleVertex {
    glm::vec3 position{0.0f};
    glm::vec2 corner{0.0f};  // -1..1 across the dot
    glm::vec4 color{1.0f};   // alpha already faded by age
};

// Six vertices (two triangles) per live particle of the active, enabled systems of the scene,
// the farthest from `eye` first. `right` and `up` span the view plane (unit length).
void buildParticleQuads(const Engine& engine, const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up,
                        std::vector<ParticleVertex>& out);

class ParticlePass {
public:
    // Needs a current OpenGL context; ready() is false (with `error`) when the program fails.
    ParticlePass();
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    // Draws into the bound framebuffer with the camera of `viewProjection`.
    void draw(const Engine& engine, const glm::mat4& viewProjection);

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
    std::vector<ParticleVertex> vertices_;
    bool ready_ = false;
    std::string error_;
};

}  // namespace engine::render
