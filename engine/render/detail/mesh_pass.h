#pragma once
// The scene's meshes: every enabled MeshRenderer, depth-tested, in a flat colour lit by one
// directional light (lit = colour * (ambient + (1 - ambient) * n.l)).

#include <epoxy/gl.h>

#include <array>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace engine::render {
struct RenderDef;
}

namespace engine::render::detail {

class MeshPass {
public:
    MeshPass() = default;
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;
    ~MeshPass();

    // Builds the program and uploads the built-in meshes; false with `error` set on failure.
    bool init(std::string& error);
    void draw(const Engine& engine, const glm::mat4& viewProjection, const RenderDef& def) const;

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;  // indices
    };
    GLuint program_ = 0;
    std::array<Mesh, 5> meshes_{};  // by MeshKind
};

}  // namespace engine::render::detail
