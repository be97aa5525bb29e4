/*
 * Paints a vertical two-colour gradient over the target without any vertex buffer. init builds the
 * program and an empty vertex array and must succeed before draw, which sets the two colours and
 * issues three vertices.
 */
#include "engine/render/detail/sky_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/detail/gl_program.h"

namespace engine::render::detail {

namespace {

// IDs 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), a triangle that covers the whole
// screen square. vHeight is 0 at the bottom edge and 1 at the visible top edge, where y = 1.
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

}  // namespace

SkyPass::~SkyPass() {
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteProgram(program_);
}

bool SkyPass::init(std::string& error) {
    program_ = buildProgram(kSkyVertex, kSkyFragment, error);
    if (!error.empty()) return false;
    glGenVertexArrays(1, &emptyVao_);  // the vertices come from gl_VertexID
    return true;
}

void SkyPass::draw(const glm::vec4& top, const glm::vec4& bottom) const {
    // Both states stay off afterwards; MeshPass::draw turns the depth test back on for itself.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniform4fv(glGetUniformLocation(program_, "uTop"), 1, glm::value_ptr(top));
    glUniform4fv(glGetUniformLocation(program_, "uBottom"), 1, glm::value_ptr(bottom));
    // The core profile refuses to draw with no vertex array bound, even when no attributes are
    // read.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine::render::detail
