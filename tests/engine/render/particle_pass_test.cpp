#include "engine/render/particle_pass.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/fx/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "tests/engine/render/hidden_window.h"

namespace engine::render {
namespace {

// A still emitter: its particles stay where they were spawned.
fx::ParticleSystem& emitter(Engine& e, const char* name, glm::vec3 at, glm::vec4 color, float size) {
    SceneObject& o = e.CreateObject(name);
    o.transform().localPosition = at;
    auto& p = o.AddComponent<fx::ParticleSystem>();
    p.speed = 0.0f;
    p.rate = 10.0f;
    p.lifetime = 10.0f;
    p.size = size;
    p.color = color;
    return p;
}

TEST(ParticleQuads, EachParticleIsAFadingSquareInTheViewPlaneFarthestFirst) {
    Engine e;
    auto& nearby = emitter(e, "Near", {0, 0, 2}, {1, 0, 0, 0.8f}, 0.5f);
    auto& far = emitter(e, "Far", {0, 0, 8}, {0, 0, 1, 1}, 1.0f);
    auto& off = emitter(e, "Off", {0, 0, 4}, {0, 1, 0, 1}, 1.0f);
    e.step(0.1f);  // one particle each
    for (auto* p : {&nearby, &far, &off}) p->Stop();
    off.setEnabled(false);
    e.step(0.1f);  // now a tenth of a second old

    std::vector<ParticleVertex> v;
    buildParticleQuads(e, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, v);
    ASSERT_EQ(v.size(), 12u);  // the disabled emitter draws nothing
    auto centre = [&](size_t first) {
        glm::vec3 c{0.0f};
        for (size_t i = first; i < first + 6; ++i) c += v[i].position;
        return c / 6.0f;
    };
    EXPECT_NEAR(centre(0).z, 8.0f, 1e-4f);  // the far one first
    EXPECT_NEAR(centre(6).z, 2.0f, 1e-4f);
    EXPECT_NEAR(v[7].position.x - v[6].position.x, 0.5f, 1e-5f);  // corners (-1,-1) and (1,-1): the size
    EXPECT_FLOAT_EQ(v[6].position.z, 2.0f);                       // in the view plane
    const float ageFraction = 0.1f / (10.0f * 0.7f);              // the youngest lifetime an emitter draws
    EXPECT_LE(v[6].color.a, 0.8f * (1.0f - 0.1f / 10.0f) + 1e-5f);
    EXPECT_GE(v[6].color.a, 0.8f * (1.0f - ageFraction) - 1e-5f);
    EXPECT_EQ(glm::vec3(v[6].color), glm::vec3(1, 0, 0));
}

TEST(ParticlePass, DrawsSoftDotsOverTheSky) {
    std::string whyNot;
    auto window = test::openHiddenWindow(320, 240, whyNot);
    if (!window) GTEST_SKIP() << whyNot;
    Engine engine;
    Renderer* renderer = Renderer::install(engine, *window);
    ASSERT_NE(renderer, nullptr);
    emitter(engine, "Glow", {0, 0, 0}, {1, 0, 0, 1}, 2.0f);
    renderer->setViewProjection(glm::perspective(glm::radians(60.0f), 320.0f / 240.0f, 0.1f, 100.0f) *
                                glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0)));
    engine.step(0.1f);
    engine.step(0.1f);

    const Image8 img = renderer->readPixels();
    const glm::u8vec4 middle = img.at(160, 120);
    const glm::u8vec4 rim = img.at(160 + 40, 120);  // about half-way out along the dot
    const glm::u8vec4 sky = img.at(5, 5);
    EXPECT_GT(middle.r, 240);
    EXPECT_LT(middle.b, 30);
    EXPECT_GT(rim.r, sky.r);  // softer towards the rim, still tinted
    EXPECT_LT(rim.r, middle.r);
    EXPECT_GT(rim.b, middle.b);
}

}  // namespace
}  // namespace engine::render
