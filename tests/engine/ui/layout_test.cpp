#include <cmath>

#include "ui_fixture.h"

namespace engine::ui::testing {
namespace {

using Layout = UiFixture;

TEST_F(Layout, ElementRectangleFollowsAnchorsPivotAndOffsets) {
    SceneObject& panel = element("Panel", nullptr, 100, 50, 400, 200);
    EXPECT_EQ(panel.GetComponent<RectTransform>()->screenRect(), (ScreenRect{100, 50, 400, 200}));

    // Centred in its parent, 100 x 40, moved right by 10 through the transform's local position.
    SceneObject& label = engine.CreateObject("Label", &panel);
    auto& rt = label.AddComponent<RectTransform>();
    rt.sizeDelta = {100, 40};
    label.transform().localPosition = {10, 0, 0};
    EXPECT_EQ(rt.screenRect(), (ScreenRect{260, 130, 100, 40}));

    // Stretched to the parent with a 20-pixel margin on each side.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {-40, -40};
    label.transform().localPosition = {};
    EXPECT_EQ(rt.screenRect(), (ScreenRect{120, 70, 360, 160}));
}

TEST_F(Layout, ScaleAppliesAboutThePivotAndToChildren) {
    SceneObject& panel = element("Panel", nullptr, 100, 100, 200, 100);
    auto& rt = *panel.GetComponent<RectTransform>();
    rt.pivot = {0.5f, 1.0f};  // top edge stays put
    rt.anchoredPosition = {200, 200};
    SceneObject& child = element("Child", &panel, 0, 0, 50, 50);

    rt.setVerticalScale(0.5f);
    EXPECT_FLOAT_EQ(rt.verticalScale(), 0.5f);
    EXPECT_EQ(rt.screenRect(), (ScreenRect{100, 150, 200, 50}));
    // The child sits at the parent's lower-left corner and shrinks with it.
    EXPECT_EQ(child.GetComponent<RectTransform>()->screenRect(), (ScreenRect{100, 150, 50, 25}));

    rt.setVerticalScale(0.0f);
    EXPECT_FLOAT_EQ(rt.screenRect().height, 0.0f);
}

TEST_F(Layout, CanvasScaleFactorFromReferenceResolution) {
    struct Case {
        CanvasScaleMode mode;
        glm::vec2 reference;
        float match;
        float expected;
    };
    // Screen 1000 x 500: width ratio 0.5 (ref 2000 wide), height ratio 2 (ref 250 high).
    const Case cases[] = {
        {CanvasScaleMode::ConstantPixelSize, {2000, 250}, 0.0f, 1.0f},
        {CanvasScaleMode::ScaleWithScreenSize, {2000, 250}, 0.0f, 0.5f},
        {CanvasScaleMode::ScaleWithScreenSize, {2000, 250}, 1.0f, 2.0f},
        {CanvasScaleMode::ScaleWithScreenSize, {2000, 250}, 0.5f, 1.0f},  // log-average
        {CanvasScaleMode::ScaleWithScreenSize, {500, 250}, 0.5f, 2.0f},
    };
    for (const auto& c : cases) {
        canvas->scaleMode = c.mode;
        canvas->referenceResolution = c.reference;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f)
            << c.reference.x << "x" << c.reference.y << " match " << c.match;
    }
    // A stretched element always covers the whole screen, whatever the factor.
    auto& rt = engine.CreateObject("Full", canvasObject).AddComponent<RectTransform>();
    rt.stretchToParent();
    const ScreenRect r = rt.screenRect();
    EXPECT_NEAR(r.width, 1000.0f, 1e-3f);
    EXPECT_NEAR(r.height, 500.0f, 1e-3f);
    EXPECT_EQ(canvas->pixelRect(), (ScreenRect{0, 0, 1000, 500}));
}

TEST_F(Layout, SafeAreaAnchorsKeepAnElementInsideTheSafeArea) {
    // A portrait phone with a notch: what the safe-area fitter of the game does with the anchors.
    auto& screen = *engine.service<Screen>();
    screen.setSize(1080, 1920);
    screen.setInsets({.top = 80, .bottom = 34});
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {720, 1280};

    auto& rt = engine.CreateObject("SafeArea", canvasObject).AddComponent<RectTransform>();
    rt.sizeDelta = {};
    const auto fit = [&] {
        const ScreenRect s = screen.safeArea();
        const ScreenRect px = canvas->pixelRect();
        rt.anchorMin = {s.x / px.width, s.y / px.height};
        rt.anchorMax = {(s.x + s.width) / px.width, (s.y + s.height) / px.height};
    };
    fit();
    EXPECT_EQ(screen.safeArea(), (ScreenRect{0, 34, 1080, 1806}));
    ScreenRect r = rt.screenRect();
    EXPECT_NEAR(r.y, 34.0f, 1e-3f);
    EXPECT_NEAR(r.height, 1806.0f, 1e-3f);
    EXPECT_NEAR(r.width, 1080.0f, 1e-3f);

    // Rotated to landscape with the notch on the left.
    screen.setSize(1920, 1080);
    screen.setInsets({.left = 80});
    fit();
    r = rt.screenRect();
    EXPECT_NEAR(r.x, 80.0f, 1e-3f);
    EXPECT_NEAR(r.width, 1840.0f, 1e-3f);
    EXPECT_NEAR(r.height, 1080.0f, 1e-3f);
}

TEST(Screen, DefaultsAndProjectSettings) {
    Engine bare;
    EXPECT_EQ(screenOf(bare).width, 1280);
    EXPECT_EQ(screenOf(bare).height, 720);
    EXPECT_EQ(safeAreaOf({.width = 100, .height = 50, .insets = {.left = 10, .right = 200}}),
              (ScreenRect{10, 0, 0, 50}));
    auto& s = Screen::install(bare);
    s.setSize(0, -5);
    EXPECT_EQ(s.width(), 1);
    EXPECT_EQ(s.height(), 1);
    EXPECT_EQ(&Screen::install(bare), &s);
}

}  // namespace
}  // namespace engine::ui::testing
