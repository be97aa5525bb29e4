/*
 * Draws the particles of all enabled particle systems as soft round dots that face the camera.
 * Each draw takes the view axes from the camera matrix, has buildParticleQuads turn the particles
 * into sorted quads on the CPU, then uploads them and draws them in one call. The constructor
 * builds the program and vertex layout; if that fails, draw does nothing.
 */
#include "engine/render/particle_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/render/detail/gl_program.h"

namespace engine::render {

namespace {

const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPos, 1.0);
})";

// Soft rim: full colour in the middle, nothing at the edge of the dot.
const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 outColor;
void main() {
    float soft = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    outColor = vec4(vColor.rgb, vColor.a * soft * soft);
})";

}  // namespace

// Replaces the contents of `out` with six vertices per visible particle and makes no OpenGL calls.
// `right` and `up` should be unit vectors, or the dots change size.
void buildParticleQuads(const Engine& engine, const glm::vec3& eye, const glm::vec3& right, const glm::vec3& up,
                        std::vector<ParticleVertex>& out) {
    out.clear();
    struct Dot {
        glm::vec3 center;
        float half;
        glm::vec4 color;
        float distance;
    };
    std::vector<Dot> dots;
    for (const fx::ParticleSystem* s : engine.FindAll<fx::ParticleSystem>()) {
        if (!s->enabled()) continue;
        const glm::vec4 base = glm::clamp(s->color, glm::vec4(0.0f), glm::vec4(1.0f));
        for (const fx::Particle& p : s->particles()) {
            // The share of life left, which fades the dot: age 0.5 of lifetime 2 leaves 0.75. A
            // lifetime of 0 or less counts as over, which also avoids the division.
            const float left = p.lifetime > 0.0f ? 1.0f - std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 0.0f;
            if (left <= 0.0f || base.a <= 0.0f) continue;
            dots.push_back({p.position,
                            0.5f * s->size,
                            {base.r, base.g, base.b, base.a * left},
                            glm::dot(p.position - eye, p.position - eye)});
        }
    }
    // Farthest first, because blending depends on order and the dots write no depth. Squared
    // distances sort the same as real ones, and the stable sort keeps equally distant dots in the
    // order they were collected.
    std::stable_sort(dots.begin(), dots.end(), [](const Dot& a, const Dot& b) { return a.distance > b.distance; });
    out.reserve(dots.size() * 6);
    static constexpr glm::vec2 kCorners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    // Corners run from -1 to 1, so they scale by half the size: size 0.4 puts each edge 0.2 from
    // the centre. The corner is also passed on for the shader's soft rim.
    for (const Dot& d : dots)
        for (const glm::vec2& c : kCorners) out.push_back({d.center + (c.x * right + c.y * up) * d.half, c, d.color});
}

struct ParticlePass::Gl {
    GLuint program = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLint viewProjection = -1;
    ~Gl() {
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }
};

ParticlePass::ParticlePass() : gl_(std::make_unique<Gl>()) {
    gl_->program = detail::buildProgram(kParticleVertex, kParticleFragment, error_);
    // Leaves ready_ unset and the message in error_; the program id is still deleted by Gl.
    if (!error_.empty()) return;
    gl_->viewProjection = glGetUniformLocation(gl_->program, "uViewProjection");
    glGenVertexArrays(1, &gl_->vao);
    glGenBuffers(1, &gl_->vbo);
    glBindVertexArray(gl_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, color)));
    glBindVertexArray(0);
    ready_ = true;
}

// Defined here because destroying gl_ needs the complete Gl type.
ParticlePass::~ParticlePass() = default;

void ParticlePass::draw(const Engine& engine, const glm::mat4& viewProjection) {
    if (!ready_) return;
    // The view plane and the eye, from the camera matrix itself: whatever camera the frame uses.
    const glm::mat4 inverse = glm::inverse(viewProjection);
    auto unproject = [&](float x, float y, float z) {
        const glm::vec4 p = inverse * glm::vec4(x, y, z, 1.0f);
        return glm::vec3(p) / p.w;
    };
    // Unprojects the screen centre and points slightly right of and above it at the same depth;
    // their differences give the camera's right and up directions in world space.
    const glm::vec3 center = unproject(0, 0, 0);
    const glm::vec3 right = glm::normalize(unproject(0.01f, 0, 0) - center);
    const glm::vec3 up = glm::normalize(unproject(0, 0.01f, 0) - center);
    const glm::vec3 eye = unproject(0, 0, -1);  // a point of the near plane: distances sort the same
    buildParticleQuads(engine, eye, right, up, vertices_);
    // Returns before any OpenGL state is changed.
    if (vertices_.empty()) return;

    glEnable(GL_DEPTH_TEST);
    // Dots are still hidden by nearer geometry, but write no depth, so the transparent rim of one
    // cannot cut a hole in another.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl_->program);
    glUniformMatrix4fv(gl_->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(gl_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(ParticleVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    // The mask also governs glClear, so leaving it off would stop a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render
