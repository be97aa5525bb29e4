#include "engine/ui/world_anchor.h"

#include <cmath>

#include "engine/camera/camera.h"
#include "ui_fixture.h"

namespace engine::ui {
namespace {

// A 1000 x 500 screen and a camera at the origin looking along +z with a 60 degree view: at a
// distance of 10 the screen's half height is 10 tan 30 world units.
class WorldAnchorTest : public testing::UiFixture {
protected:
    WorldAnchorTest() {
        SceneObject& cam = engine.CreateObject("Main Camera");
        cam.setTag("MainCamera");
        cam.AddComponent<Camera>().fieldOfView = 60.0f;
        cameraObject = &cam;
    }
    WorldAnchor& bar(SceneObject& parent, SceneObject* target) {
        SceneObject& o = element("Bar", &parent, 0, 0, 100, 10, false);
        o.GetComponent<RectTransform>()->pivot = glm::vec2(0.5f);
        auto& a = o.AddComponent<WorldAnchor>();
        if (target) a.target = target->ref();
        return a;
    }
    SceneObject& thing(const char* name, glm::vec3 at) {
        SceneObject& o = engine.CreateObject(name);
        o.transform().localPosition = at;
        return o;
    }
    SceneObject* cameraObject = nullptr;
};

TEST_F(WorldAnchorTest, TheElementSitsWhereItsTargetIsSeen) {
    const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
    struct Case {
        const char* name;
        glm::vec3 at;
        glm::vec3 offset;
        glm::vec2 pixel;
    };
    for (const Case& c : {Case{"straight ahead", {0, 0, 10}, {0, 0, 0}, {500, 250}},
                          Case{"offset upwards", {0, 0, 10}, {0, halfHeight / 2, 0}, {500, 375}},
                          Case{"to the right", {halfHeight, 0, 10}, {0, 0, 0}, {750, 250}}}) {
        SCOPED_TRACE(c.name);
        SceneObject& target = thing("Enemy", c.at);
        WorldAnchor& a = bar(*canvasObject, &target);
        a.worldOffset = c.offset;
        engine.step(0.1f);
        EXPECT_TRUE(a.onScreen());
        const glm::vec2 centre = a.GetComponent<RectTransform>()->screenRect().center();
        EXPECT_NEAR(centre.x, c.pixel.x, 0.5f);
        EXPECT_NEAR(centre.y, c.pixel.y, 0.5f);
        engine.Destroy(target);
        engine.Destroy(a.object());
        engine.step(0.1f);
    }
}

TEST_F(WorldAnchorTest, FollowsWithinItsParentAndTheHolderOfItsCanvasByDefault) {
    // A canvas carried by the enemy: the bar follows the enemy as it moves.
    SceneObject& enemy = thing("Enemy", {0, 0, 10});
    SceneObject& ownCanvas = engine.CreateObject("Canvas", &enemy);
    ownCanvas.AddComponent<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
    SceneObject& panel = element("Right Half", &ownCanvas, 500, 0, 500, 500, false);
    WorldAnchor& a = bar(panel, nullptr);
    EXPECT_EQ(a.followed(), &enemy);
    engine.step(0.1f);
    EXPECT_FLOAT_EQ(a.GetComponent<RectTransform>()->anchorMin.x, 0.0f);  // the screen's middle: the panel's left
    enemy.transform().localPosition.x = 10.0f * std::tan(glm::radians(30.0f));
    engine.step(0.1f);
    EXPECT_NEAR(a.GetComponent<RectTransform>()->screenRect().center().x, 750.0f, 0.5f);
}

TEST_F(WorldAnchorTest, BehindTheCameraTooFarOrWithoutOneItIsOutOfSight) {
    SceneObject& behind = thing("Behind", {0, 0, -10});
    WorldAnchor& a = bar(*canvasObject, &behind);
    engine.step(0.1f);
    EXPECT_FALSE(a.onScreen());
    const ScreenRect r = a.GetComponent<RectTransform>()->screenRect();
    EXPECT_LT(r.max().x, 0.0f);
    EXPECT_LT(r.max().y, 0.0f);

    behind.transform().localPosition.z = 10.0f;
    engine.step(0.1f);
    EXPECT_TRUE(a.onScreen());  // back by itself

    a.maxDistance = 9.5f;  // farther than that counts as out of sight
    engine.step(0.1f);
    EXPECT_FALSE(a.onScreen());
    a.maxDistance = 10.5f;
    engine.step(0.1f);
    EXPECT_TRUE(a.onScreen());

    cameraObject->SetActive(false);
    engine.step(0.1f);
    EXPECT_FALSE(a.onScreen());
}

TEST_F(WorldAnchorTest, TheMainCameraIsSearchedForOnceAFrameUnlessItGoes) {
    Camera& main = *cameraObject->GetComponent<Camera>();
    Camera& other = thing("Other Camera", {0, 0, -5}).AddComponent<Camera>();
    engine.step(0.1f);
    EXPECT_EQ(ui->mainCamera(), &main);

    main.setEnabled(false);  // gone: searched again at once
    EXPECT_EQ(ui->mainCamera(), &other);
    main.setEnabled(true);  // the answer of this frame stands until the next one
    EXPECT_EQ(ui->mainCamera(), &other);
    engine.step(0.1f);
    EXPECT_EQ(ui->mainCamera(), &main);

    // Without any camera the answer is none for the rest of the frame, too.
    cameraObject->SetActive(false);
    other.object().SetActive(false);
    engine.step(0.1f);
    EXPECT_EQ(ui->mainCamera(), nullptr);
    cameraObject->SetActive(true);
    EXPECT_EQ(ui->mainCamera(), nullptr);
    engine.step(0.1f);
    EXPECT_EQ(ui->mainCamera(), &main);
}

}  // namespace
}  // namespace engine::ui
