/*
 * Checks which camera counts as the main one and how points map between screen and world. The
 * choice depends on tag, activity and scene order, and must follow changes without the engine
 * being stepped. The mapping is checked against hand-worked positions, then by a round trip that
 * also compares it with the view and projection matrices.
 */
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/screen/screen.h"
#include "tests/support/glm_expect.h"

namespace engine {
namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) { test::expectNear<3>(a, b, tol); }

TEST(Camera, MainPrefersTheTaggedActiveCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(engine), nullptr);
    auto& first = engine.CreateObject("Overlay").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(engine), &first);
    SceneObject& tagged = engine.CreateObject("Main");
    tagged.setTag("MainCamera");
    auto& main = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(engine), &main);
    tagged.SetActive(false);
    // With the tagged camera inactive, the untagged one is the fallback again.
    EXPECT_EQ(Camera::main(engine), &first);
}

TEST(Camera, MainFollowsCamerasAsTheyComeAndGo) {
    Engine engine;
    // Enabled out of scene order: the scene order decides between two of a kind.
    SceneObject& early = engine.CreateObject("Early");
    SceneObject& late = engine.CreateObject("Late");
    auto& lateCam = late.AddComponent<Camera>();
    auto& earlyCam = early.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(engine), &earlyCam);
    earlyCam.setEnabled(false);
    EXPECT_EQ(Camera::main(engine), &lateCam);
    // The tag outweighs scene order, so the later camera wins even once the earlier one is enabled
    // again.
    late.setTag("MainCamera");
    earlyCam.setEnabled(true);
    EXPECT_EQ(Camera::main(engine), &lateCam);
    engine.DestroyImmediate(late);
    EXPECT_EQ(Camera::main(engine), &earlyCam);
    early.SetActive(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
}

TEST(Camera, CentreOfTheScreenIsStraightAhead) {
    Engine engine;
    SceneObject& o = engine.CreateObject("Cam");
    o.transform().localPosition = {1, 2, 3};
    o.transform().setLocalEulerAngles({0, 90, 0});  // looking along +x
    auto& cam = o.AddComponent<Camera>();
    expectNear(cam.forward(), {1, 0, 0});
    // (640, 360) is the middle of the default screen, so a depth of 4 along +x gives 1 + 4 = 5.
    expectNear(cam.ScreenToWorldPoint(640, 360, 4), {5, 2, 3});
    // The top edge at depth d lies d * tan(fov / 2) above the centre.
    expectNear(cam.ScreenToWorldPoint(640, 720, 4), {5, 2 + 4 * std::tan(glm::radians(30.0f)), 3});
    const CameraRay ray = cam.ScreenPointToRay(640, 360);
    expectNear(ray.direction, {1, 0, 0});
    // The ray starts 0.3 ahead of the camera, at 1 + 0.3, and not at the camera's own position.
    expectNear(ray.origin, {1.3f, 2, 3});
}

TEST(Camera, ScreenWorldRoundTrip) {
    Engine engine;
    Screen::install(engine).setSize(800, 600);
    SceneObject& o = engine.CreateObject("Cam");
    o.transform().localPosition = {-2, 5, 1};
    o.transform().setLocalEulerAngles({20, -35, 0});
    auto& cam = o.AddComponent<Camera>();
    cam.fieldOfView = 50.0f;
    EXPECT_FLOAT_EQ(cam.aspect(), 800.0f / 600.0f);
    struct Case {
        glm::vec3 screen;
    };
    // Two opposite corners, an off-centre point and the centre, at depths from 0.5 to 10.
    for (const Case c : {Case{{0, 0, 1}}, Case{{800, 600, 10}}, Case{{123, 456, 4}}, Case{{400, 300, 0.5f}}}) {
        const glm::vec3 world = cam.ScreenToWorldPoint(c.screen);
        expectNear(cam.WorldToScreenPoint(world), c.screen);
        // The renderer's matrices put the same point at the same pixel.
        const glm::vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * glm::vec4(world, 1.0f);
        // For a perspective projection clip.w is the depth along the view, which is why it is
        // compared with the screen point's z. Half sizes of 400 and 300 map the -1 to 1 range to
        // pixels, so 0 lands on 400.
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        expectNear({(ndc.x + 1) * 400, (ndc.y + 1) * 300, clip.w}, c.screen);
    }
}

}  // namespace
}  // namespace engine
