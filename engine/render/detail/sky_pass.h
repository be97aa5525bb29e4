#pragma once
// The sky: one triangle over the whole target, blended from the bottom colour to the top one.
// Drawn first, without depth.

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>

namespace engine::render::detail {

class SkyPass {
public:
    SkyPass() = default;
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;
    ~SkyPass();

    // False with `error` set when the program does not build.
    bool init(std::string& error);
    void draw(const glm::vec4& top, const glm::vec4& bottom) const;

private:
    GLuint program_ = 0;
    GLuint emptyVao_ = 0;
};

}  // namespace engine::render::detail
