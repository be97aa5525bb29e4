/*
 * Turns a vertex and a fragment source into a linked GL program. Both stages are compiled and
 * attached, and linking is tried even after a compile error; callers tell success by the error
 * string staying empty, so it must be empty on entry.
 */
#include "engine/render/detail/gl_program.h"

namespace engine::render::detail {

namespace {

GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
    }
    return s;
}

}  // namespace

GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vertexSource, error);
    GLuint f = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The program keeps attached shaders alive, so these are only marked here and go away with it.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // A compile log already in error names the cause, so the link failure that follows from it
    // must not overwrite it.
    if (!ok && error.empty()) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = log;
    }
    return p;
}

}  // namespace engine::render::detail
