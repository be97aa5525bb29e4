/*
 * Tests the geometry and value rules of images and sliders. Image fills are checked by the area
 * and bounds of the triangles they produce, because the exact triangulation does not matter.
 * Slider tests record change notifications in a list and compare it with the values set, whether
 * by code, by dragging or from a scene file.
 */
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.h"
#include "ui_fixture.h"

namespace engine::ui::testing {
namespace {

// Takes each three points as one triangle and adds half the absolute cross product of two sides.
// Winding does not matter, but overlapping triangles would count twice and so show up as too large
// an area.
float area(const std::vector<glm::vec2>& tris) {
    float sum = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const glm::vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
        sum += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return sum;
}

// Returns the lowest corner in x, y and the highest in z, w. An empty list would give the inverted
// start values, so pass at least one point.
glm::vec4 bounds(const std::vector<glm::vec2>& pts) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto p : pts) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return {lo, hi};
}

TEST(ImageFill, FilledPartPerMethodOriginAndAmount) {
    const ScreenRect r{0, 0, 200, 100};  // area 20000
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        glm::vec4 bounds;  // min x, min y, max x, max y
    };
    // Origin 0 is the left or bottom edge and 1 the opposite one; for radial fills 0 is the
    // bottom, 1 the right and 2 the top. In the 0.125 row the sweep from (200, 50) ends at (150,
    // 0): the 100 x 50 quarter holds 5000, less a 50 x 50 / 2 triangle of 1250, which leaves 3750.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, 5000, {0, 0, 50, 100}},
        {FillMethod::Horizontal, 1, true, 0.25f, 5000, {150, 0, 200, 100}},
        {FillMethod::Vertical, 0, true, 0.5f, 10000, {0, 0, 200, 50}},
        {FillMethod::Vertical, 1, true, 0.1f, 2000, {0, 90, 200, 100}},
        {FillMethod::Radial360, 2, true, 0.25f, 5000, {100, 50, 200, 100}},  // top, clockwise: upper right
        {FillMethod::Radial360, 2, false, 0.25f, 5000, {0, 50, 100, 100}},   // anticlockwise: upper left
        {FillMethod::Radial360, 0, true, 0.5f, 10000, {0, 0, 100, 100}},     // from the bottom: left half
        {FillMethod::Radial360, 1, true, 0.125f, 3750, {100, 0, 200, 50}},   // right, 45 degrees down: past the corner
        {FillMethod::Radial360, 3, true, 0.75f, 15000, {0, 0, 200, 100}},
        {FillMethod::Radial360, 0, true, 1.0f, 20000, {0, 0, 200, 100}},
    };
    for (const auto& c : cases) {
        const auto tris = fillTriangles(r, c.method, c.origin, c.clockwise, c.amount);
        // Area alone would accept a fill on the wrong side, and bounds alone a wrong shape, so
        // both are checked.
        EXPECT_NEAR(area(tris), c.area, 1.0f)
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
        const glm::vec4 b = bounds(tris);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(b[i], c.bounds[i], 0.01f) << static_cast<int>(c.method) << " origin " << c.origin;
    }
    // A zero amount must give no triangles at all, not degenerate ones.
    EXPECT_TRUE(fillTriangles(r, FillMethod::Radial360, 0, true, 0.0f).empty());
}

TEST(ImageFill, AmountIsClampedAndColourDrawsClamped) {
    Image image;
    // NaN needs its own row: comparisons with it are false, so a simple clamp could let it
    // through.
    const std::pair<float, float> amounts[] = {{0.3f, 0.3f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {NAN, 0.0f}};
    for (auto [in, out] : amounts) {
        image.setFillAmount(in);
        EXPECT_FLOAT_EQ(image.fillAmount(), out) << in;
    }
    image.color = {255, 0.5f, -3, 1.9f};
    EXPECT_EQ(image.drawColor(), glm::vec4(1, 0.5f, 0, 1));
    // The factor scales alpha after clamping: 1.9 becomes 1 and then 0.5, where scaling first
    // would give 0.95.
    EXPECT_EQ(image.drawColor(0.5f), glm::vec4(1, 0.5f, 0, 0.5f));
}

// A 200-pixel-wide slider with a range of 0 to 100, so one unit of value is two pixels.
class SliderTest : public UiFixture {
protected:
    SliderTest() {
        // Built without an image, so the pointer cannot hit the slider until a test adds one.
        SceneObject& bar = element("Bar", nullptr, 0, 0, 200, 20, false);
        slider = &bar.AddComponent<Slider>();
        SceneObject& area = element("Fill Area", &bar, 0, 0, 200, 20, false);
        fill = &engine.CreateObject("Fill", &area).AddComponent<RectTransform>();
        // With no size of its own the fill is exactly the area between its anchors, so its
        // rectangle shows directly what the slider set.
        fill->sizeDelta = {};
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        slider->fillRect = fill->ref<RectTransform>();
        (void)slider->onValueChanged.subscribe([this](float v) { changes.push_back(v); });
        slider->setMaxValue(100);
        // Must come last, so that notifications raised during setup do not appear in a test's
        // expected list.
        changes.clear();
    }
    Slider* slider;
    RectTransform* fill;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueIsClampedAndRaisesOnlyOnChange) {
    struct Case {
        float set;
        float value;
    };
    const Case cases[] = {{40, 40}, {150, 100}, {150, 100}, {-5, 0}, {12.5f, 12.5f}};
    for (const auto& c : cases) {
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.set;
    }
    EXPECT_EQ(changes, (std::vector<float>{40, 100, 0, 12.5f}));  // the repeated 150 changes nothing

    slider->setWholeNumbers(true);
    EXPECT_FLOAT_EQ(slider->value(), 13);  // rounded, and notified
    // The value 13 no longer fits, so narrowing the range changes it to 10 and notifies as well.
    slider->setMaxValue(10);
    EXPECT_FLOAT_EQ(slider->value(), 10);  // a smaller range re-clamps
    EXPECT_EQ(changes.back(), 10);
    slider->setValueWithoutNotify(3);
    // The last notification is still 10 although the value is now 3.
    EXPECT_EQ(changes.back(), 10);
    EXPECT_FLOAT_EQ(slider->value(), 3);
}

TEST_F(SliderTest, FillRectStretchesToTheValue) {
    slider->setValue(25);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    // A quarter of the 200-pixel fill area is 50 pixels, starting at the left.
    EXPECT_EQ(fill->screenRect(), (ScreenRect{0, 0, 50, 20}));
    slider->direction = SliderDirection::RightToLeft;
    slider->setValue(50);
    // Half the range now fills from the right edge, x 100 to 200.
    EXPECT_EQ(fill->screenRect(), (ScreenRect{100, 0, 100, 20}));
}

TEST_F(SliderTest, DraggingThePointerSetsTheValue) {
    // The slider needs a graphic to be hit: the bar's background.
    slider->object().AddComponent<Image>();
    auto& script = engine.service<input::Input>()->scripted();
    // The press itself already sets the value: 50 of 200 pixels is a quarter, so 25. Moving to 150
    // gives 75.
    script.pointerDown(50, 10);
    engine.step(1.0f / 60);
    EXPECT_FLOAT_EQ(slider->value(), 25);
    script.pointerMove(150, 10);
    engine.step(1.0f / 60);
    EXPECT_FLOAT_EQ(slider->value(), 75);
    script.pointerUp(400, 10);  // past the end: clamped
    engine.step(1.0f / 60);
    EXPECT_FLOAT_EQ(slider->value(), 100);
    // If the slider still reacted, the press at 50 would bring the value back to 25.
    slider->interactable = false;
    script.pointerDown(50, 10);
    engine.step(1.0f / 60);
    EXPECT_FLOAT_EQ(slider->value(), 100);
}

TEST_F(SliderTest, AuthoredValueOutsideTheRangeReadsClamped) {
    std::string err;
    const auto doc = nlohmann::json::parse(R"({"objects": [{"name": "S", "components": [
        {"type": "Slider", "minValue": 0, "maxValue": 30, "value": 45}]}]})");
    auto built = engine.loader().build(doc, "test", err);
    // A value above the maximum is not a loading error; it is limited when read.
    ASSERT_TRUE(err.empty()) << err;
    // Building creates the objects apart from the world; they are adopted here before Find looks
    // for them.
    engine.world().adopt(built);
    auto* s = engine.Find("S")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(s->value(), 30);
    // The normalized value uses the clamped 30, giving 30 / 30 = 1 instead of 45 / 30 = 1.5.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1);
}

}  // namespace
}  // namespace engine::ui::testing
