// Window tests open a real window; run them under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/default/tests/test_engine_render
#include "engine/render/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/engine_types.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/render/hidden_window.h"
#include "tests/support/temp_dir.h"

namespace engine::render {
namespace {

// Compares red, green and blue and ignores alpha. The wanted colour runs from 0 to 1 and is scaled
// to bytes, so 0.2 becomes 51 and anything from 48 to 54 passes; the margin of 3 absorbs small
// rounding differences in drawing.
void expectNear(glm::u8vec4 got, glm::vec4 want, const char* where) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(static_cast<int>(got[i]), static_cast<int>(std::lround(want[i] * 255.0f)), 3)
            << where << " channel " << i;
}

TEST(Window, RendersSkyMeshesAndInterface) {
    std::string whyNot;
    auto window = test::openHiddenWindow(640, 360, whyNot);
    // Where no window can be opened the test is skipped with the reason, not failed.
    if (!window) GTEST_SKIP() << whyNot;

    Engine engine;
    registerEngineTypes(engine.types());
    ui::UiSystem::install(engine);
    // The light travels from the camera to the box, so the box's front face shows its full colour.
    RenderDef def;
    def.lightDirection = {0, 0, -1};
    Renderer* renderer = Renderer::install(engine, *window, def);
    ASSERT_NE(renderer, nullptr);

    SceneObject& box = engine.CreateObject("Box");
    box.transform().localScale = glm::vec3(2.0f);
    box.AddComponent<MeshRenderer>().color = {0.9f, 0.2f, 0.1f, 1.0f};

    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>().scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
    SceneObject& badge = engine.CreateObject("Badge", &canvas);
    auto& rt = badge.AddComponent<ui::RectTransform>();
    // Anchors and pivot at (0, 0) pin the badge's lower-left corner to that of the canvas, and the
    // constant pixel size keeps its 80 x 40 units from scaling with the window.
    rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
    rt.sizeDelta = {80, 40};
    badge.AddComponent<ui::Image>().color = {0, 255, 0, 1.9f};  // draws as full green
    SceneObject& label = engine.CreateObject("Coins", &canvas);
    auto& lrt = label.AddComponent<ui::RectTransform>();
    // The label hangs from the upper-right corner, 220 wide and 60 high, so it covers x from 420
    // and stays clear of the three pixels probed below.
    lrt.anchorMin = lrt.anchorMax = lrt.pivot = glm::vec2(1.0f);
    lrt.sizeDelta = {220, 60};
    label.AddComponent<ui::Text>().text = "<sprite=0> 120 <color=#ffee00>金币</color>";

    // The camera sits at z = 5 and looks at the origin, with the aspect ratio of the 640 x 360
    // window, so the box projects onto the centre pixel (320, 180).
    const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 640.0f / 360.0f, 0.1f, 100.0f) *
                         glm::lookAt(glm::vec3(0, 0, 5), glm::vec3(0), glm::vec3(0, 1, 0));
    // The matrix has to be set before the step, because the step is what draws the frame that is
    // read back.
    renderer->setViewProjection(vp);
    engine.step(1.0f / 60);  // renders in the frame's render phase

    const Image8 img = renderer->readPixels();
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 360);
    expectNear(img.at(320, 0), def.skyTop, "top row");
    expectNear(img.at(320, 180), box.GetComponent<MeshRenderer>()->color, "centre");
    // Image rows count from the top while the interface counts from the bottom: row 350 of 360 is
    // about 10 px above the lower edge, inside the badge's 40 px. Its green of 255 and alpha of
    // 1.9 must come out as plain full green.
    expectNear(img.at(20, 350), {0, 1, 0, 1}, "badge in the lower-left corner");

    const auto shot = std::filesystem::temp_directory_path() / "spellwalk_window_test.png";
    EXPECT_TRUE(renderer->saveScreenshot(shot));
    // The size is a rough check that picture data was written and not just an empty or header-only
    // file.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

// One label of more distinct pieces than the text cache keeps: the cache starts over in the middle
// of the label, and every piece still draws from a live texture.
TEST(Window, ALabelOfMorePiecesThanTheTextCacheHoldsDrawsWhole) {
    std::string whyNot;
    auto window = test::openHiddenWindow(320, 200, whyNot);
    if (!window) GTEST_SKIP() << whyNot;

    Engine engine;
    registerEngineTypes(engine.types());
    ui::UiSystem::install(engine);
    Renderer* renderer = Renderer::install(engine, *window);
    ASSERT_NE(renderer, nullptr);
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>().scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
    SceneObject& label = engine.CreateObject("Label", &canvas);
    auto& rt = label.AddComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
    rt.sizeDelta = {320, 200};
    auto& text = label.AddComponent<ui::Text>();
    text.fontSize = 2;
    // The counter makes 1100 different texts, and the size switching between 8 and 9 gives
    // neighbouring pieces different styles, so each number is a piece of its own.
    for (int i = 0; i < 1100; ++i)
        text.text += "<size=" + std::to_string(8 + i % 2) + ">" + std::to_string(i) + "</size>";
    text.text += "\n<size=40><color=#ff0000>MMMM</color></size>";
    engine.step(1.0f / 60);

    // The last line, a red word, still shows at the bottom left.
    const Image8 img = renderer->readPixels();
    ASSERT_EQ(img.width, 320);
    int red = 0;
    // Only the lower-left part is searched, 120 px across and 100 px down to the bottom edge,
    // since that is where the last line lands. The colour limits and the count of 50 are loose, so
    // the test does not depend on the exact shape or smoothing of the glyphs.
    for (int y = 100; y < 200; ++y)
        for (int x = 0; x < 120; ++x) {
            const auto p = img.at(x, y);
            if (p.r > 200 && p.g < 60 && p.b < 60) ++red;
        }
    EXPECT_GT(red, 50);
}

// The project names the window's title and the pictures of inline sprites; a sprite it does not
// name draws nothing and is reported once.
TEST(Window, TitleAndInlineSpritesComeFromTheProject) {
    std::string whyNot;
    auto window = test::openHiddenWindow(200, 100, whyNot);
    if (!window) GTEST_SKIP() << whyNot;
    // Checked before the renderer is installed, so that the title found afterwards can only have
    // come from the project.
    EXPECT_EQ(window->title(), "");

    test::TempDir assets{"spellwalk-render-project"};
    assets.write("project.json", R"({"title": "Sprite Hall",
        "spriteSets": {"gems": [{"shape": "disc", "color": [1, 0, 1, 1], "size": 1}]}})");
    EngineConfig config;
    // The project file is written first and its directory passed in with the config, so both are
    // in place when Renderer::install sets the title.
    config.assetsDir = assets.path();
    Engine engine(config);
    registerEngineTypes(engine.types());
    auto log = std::make_shared<CaptureSink>();
    engine.log().addSink(log);
    ui::UiSystem::install(engine);
    Renderer* renderer = Renderer::install(engine, *window);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(window->title(), "Sprite Hall");

    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>().scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
    SceneObject& label = engine.CreateObject("Label", &canvas);
    auto& rt = label.AddComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.0f);
    rt.sizeDelta = {200, 100};
    auto& text = label.AddComponent<ui::Text>();
    text.fontSize = 40;
    text.spriteSet = "gems";
    // Counts the pixels of the last frame that are strong in red and blue and weak in green, which
    // is the colour of the "gems" disc. Each call reads the pixels again, so it must follow the
    // step that drew the text under test.
    auto magenta = [&] {
        const Image8 img = renderer->readPixels();
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const auto p = img.at(x, y);
                if (p.r > 200 && p.g < 60 && p.b > 200) ++n;
            }
        return n;
    };
    struct Case {
        const char* text;
        const char* set;
        bool drawn;
    };
    // The rows share one engine and one label and run in order. The last row repeats the first to
    // show that a sprite still draws after two lookups have failed.
    for (const Case& c : {Case{"<sprite=0>", "gems", true}, Case{"<sprite=1>", "gems", false},
                          Case{"<sprite=0>", "", false}, Case{"<sprite=0>", "gems", true}}) {
        SCOPED_TRACE(std::string(c.text) + " of \"" + c.set + "\"");
        text.text = c.text;
        text.spriteSet = c.set;
        engine.step(1.0f / 60);
        engine.step(1.0f / 60);  // a second frame: reported once only
        if (c.drawn)
            EXPECT_GT(magenta(), 600);  // a disc 40 px across is about 1,250 px
        else
            EXPECT_EQ(magenta(), 0);
    }
    std::vector<std::string> errors;
    for (const auto& r : log->records())
        if (r.level == LogLevel::Error) errors.push_back(r.text);
    // Each of the two failing rows was drawn for two frames, yet leaves one message, in the order
    // of the rows. Records of other levels are left out of the comparison.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Render: no sprite 1 in the sprite set \"gems\"; it is not drawn",
                          "Render: no sprite 0 in the sprite set \"\"; it is not drawn",
                      }));
}

// An image draws its named picture tinted by its colour: a frame leaves the middle of the screen as
// it was, and still follows the image's fill. An image naming no picture draws flat, reported once.
TEST(Window, AFrameSpriteLeavesTheScreenCentreUntouched) {
    std::string whyNot;
    auto window = test::openHiddenWindow(320, 180, whyNot);
    if (!window) GTEST_SKIP() << whyNot;

    Engine engine;
    registerEngineTypes(engine.types());
    auto log = std::make_shared<CaptureSink>();
    engine.log().addSink(log);
    ui::UiSystem::install(engine);
    RenderDef def;
    // The veil below stretches this 160 x 90 picture over the whole 320 x 180 window, twice its
    // size each way.
    def.pictures["Frame"] = {.shape = SpritePicture::Shape::Frame, .size = {160, 90}, .width = 0.25f};
    Renderer* renderer = Renderer::install(engine, *window, def);
    ASSERT_NE(renderer, nullptr);

    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>().scaleMode = ui::CanvasScaleMode::ConstantPixelSize;
    SceneObject& veil = engine.CreateObject("Veil", &canvas);
    auto& rt = veil.AddComponent<ui::RectTransform>();
    // Anchors on opposite corners with a size delta of zero make the veil exactly as large as the
    // canvas.
    rt.anchorMin = glm::vec2(0.0f);
    rt.anchorMax = glm::vec2(1.0f);
    rt.sizeDelta = glm::vec2(0.0f);
    auto& frame = veil.AddComponent<ui::Image>();
    frame.color = {1, 0, 0, 1};
    frame.sprite = "Frame";
    SceneObject& badge = engine.CreateObject("Badge", &canvas);
    auto& brt = badge.AddComponent<ui::RectTransform>();
    brt.anchorMin = brt.anchorMax = brt.pivot = glm::vec2(0.0f);
    brt.sizeDelta = {40, 20};
    auto& unknown = badge.AddComponent<ui::Image>();
    unknown.color = {0, 1, 0, 1};
    unknown.sprite = "Nowhere";

    // The veil is off for the first frame, which gives a reference picture of the same scene
    // without it. The pixels the frame must not touch can then be compared exactly instead of
    // within a margin.
    veil.SetActive(false);
    engine.step(1.0f / 60);
    const Image8 bare = renderer->readPixels();
    veil.SetActive(true);
    engine.step(1.0f / 60);
    engine.step(1.0f / 60);
    Image8 img = renderer->readPixels();
    EXPECT_EQ(img.at(160, 90), bare.at(160, 90)) << "the middle";
    EXPECT_EQ(img.at(100, 70), bare.at(100, 70)) << "off the middle, clear of the band";
    // The middle of the top edge, the middle of the right edge and a corner: the band must reach
    // the outermost pixels and take the image's red tint.
    for (const glm::ivec2 edge : {glm::ivec2(160, 0), glm::ivec2(319, 90), glm::ivec2(0, 0)})
        expectNear(img.at(edge.x, edge.y), {1, 0, 0, 1}, "an edge, in the image's colour");
    // Row 175 is about 5 px above the bottom, inside the 40 x 20 badge. It is also where the
    // veil's band runs, so green here shows that the badge, created after the veil, is drawn over
    // it.
    expectNear(img.at(10, 175), {0, 1, 0, 1}, "the unknown sprite's flat rectangle");

    frame.setFillAmount(0.5f);  // the left half only
    engine.step(1.0f / 60);
    img = renderer->readPixels();
    expectNear(img.at(0, 90), {1, 0, 0, 1}, "the filled left edge");
    // Half of 320 px is 160, so column 319 is outside the fill and must show what the reference
    // frame showed there, although the band covered it a frame earlier.
    EXPECT_EQ(img.at(319, 90), bare.at(319, 90)) << "the unfilled right edge";

    std::vector<std::string> errors;
    for (const auto& r : log->records())
        if (r.level == LogLevel::Error) errors.push_back(r.text);
    // The badge was active in all four frames stepped above, so a single entry shows that the
    // message is not repeated for each frame.
    EXPECT_EQ(errors,
              std::vector<std::string>{"Render: no sprite \"Nowhere\" in the project's sprites; its images draw flat"});
}

}  // namespace
}  // namespace engine::render
