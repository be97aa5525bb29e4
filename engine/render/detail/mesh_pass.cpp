/*
 * Draws the scene's MeshRenderers with one shader program and five meshes that are uploaded once.
 * init must succeed before draw: it builds the program and fills one vertex array per MeshKind.
 * Each draw call then sets the camera and light uniforms once and, for each enabled renderer, the
 * model matrix, normal matrix and colour. Construction touches no GL state, but init, draw and
 * destruction need the GL context to be current.
 */
#include "engine/render/detail/mesh_pass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/render/detail/gl_program.h"
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"

namespace engine::render::detail {

namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormal;  // the model's inverse transpose, once an object rather than once a vertex
out vec3 vNormal;
void main() {
    vNormal = uNormal * aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPos, 1.0);
})";
// Interpolating between vertices shortens the normal, hence the normalize. Faces turned away from
// the light get a diffuse of 0 and keep the ambient share. With ambient 0.25 and a dot product of
// 0.5, the colour is scaled by 0.25 + 0.75 * 0.5 = 0.625.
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

}  // namespace

// GL ignores the name 0 in these calls, so a pass whose init failed or never ran can be destroyed
// too.
MeshPass::~MeshPass() {
    for (auto& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    glDeleteProgram(program_);
}

bool MeshPass::init(std::string& error) {
    program_ = buildProgram(kMeshVertex, kMeshFragment, error);
    if (!error.empty()) return false;
    for (size_t k = 0; k < meshes_.size(); ++k) {
        // Slot k holds the mesh of MeshKind k, which is what lets draw use the kind as an index.
        const MeshData data = buildMesh(static_cast<MeshKind>(k));
        Mesh& m = meshes_[k];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);  // kept by the vertex array
        // The 16-bit index type has to agree with GL_UNSIGNED_SHORT in draw; it limits a mesh to
        // 65536 distinct vertices.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The call records the buffer now bound to GL_ARRAY_BUFFER, so the vbo must be bound
        // first. The null offset relies on the position being the first member of MeshVertex.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        m.count = static_cast<GLsizei>(data.indices.size());
    }
    // With no vertex array bound, a later element buffer binding cannot replace the one stored in
    // the last mesh.
    glBindVertexArray(0);
    return true;
}

void MeshPass::draw(const Engine& engine, const glm::mat4& viewProjection, const RenderDef& def) const {
    glEnable(GL_DEPTH_TEST);
    // Only depth is cleared, so colour already in the target, such as the sky, stays behind the
    // meshes.
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // lightDirection points the way the light travels, while the shader wants the way back to it.
    // Its length is free but must not be zero, as normalize would then divide by zero.
    const glm::vec3 toLight = -glm::normalize(def.lightDirection);
    glUniform3fv(glGetUniformLocation(program_, "uToLight"), 1, glm::value_ptr(toLight));
    glUniform1f(glGetUniformLocation(program_, "uAmbient"), def.ambient);
    const GLint uModel = glGetUniformLocation(program_, "uModel");
    const GLint uColor = glGetUniformLocation(program_, "uColor");
    const GLint uNormal = glGetUniformLocation(program_, "uNormal");
    for (const MeshRenderer* m : engine.FindAll<MeshRenderer>()) {
        if (!m->enabled()) continue;
        // A mesh value outside the enum cannot index past the array: -1 draws mesh 0 and 7 draws
        // mesh 4. The upper bound has to follow the size of meshes_.
        const auto& mesh = meshes_[static_cast<size_t>(std::clamp(static_cast<int>(m->mesh), 0, 4))];
        const glm::mat4 model = m->transform().localToWorld();
        const glm::vec4 color = glm::clamp(m->color, glm::vec4(0.0f), glm::vec4(1.0f));
        // The plain model matrix would tilt normals under uneven scale. For a scale of (2, 1, 1)
        // this matrix scales normals by (0.5, 1, 1), which keeps them perpendicular to the
        // surface.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(uNormal, 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(uColor, 1, glm::value_ptr(color));
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
    }
}

}  // namespace engine::render::detail
