#pragma once
// Shader programs from GLSL sources (the subset that OpenGL ES 3.0 also reads).

#include <epoxy/gl.h>

#include <string>

namespace engine::render::detail {

// Compiles and links a program. On failure `error` holds the compiler's or linker's log; the
// program id is returned either way (deleting it is the caller's job).
[[nodiscard]] GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace engine::render::detail
