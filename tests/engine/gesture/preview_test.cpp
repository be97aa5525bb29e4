/*
 * Tests the component that shows a figure in the interface, along with the function that turns its
 * lines into triangles. A preview takes its figure from the id set by the designer, when first
 * activated, or later from SetPattern; it then holds the figure's first template as its shape and
 * fits that into its rectangle when the lines are collected. The fixture supplies the canvas, the
 * figure library and the log.
 */
#include "surface_fixture.h"

namespace engine::gesture::testing {
namespace {

class Preview : public SurfaceFixture {};

TEST_F(Preview, ShowsTheDesignersPatternAndChangesOnSetPattern) {
    SceneObject& o = element("Preview", 10, 20, 200, 100);
    // The object is inactive while the component is added, so that patternId can be set before the
    // first activation reads it.
    o.SetActive(false);
    auto& p = o.AddComponent<PatternPreview>();
    p.patternId = "Triangle";
    o.SetActive(true);  // first activation resolves the id
    EXPECT_EQ(p.id(), "Triangle");
    EXPECT_EQ(p.pattern(), library->find("Triangle"));
    ASSERT_EQ(p.shape().size(), p.pattern()->templates().front().strokes.size());

    struct Case {
        const char* what;
        std::function<void()> set;
        std::string id;
    };
    // The cases run in order on one preview and build on each other: the unknown id must leave
    // "Bolt" from the case before it.
    const Case cases[] = {
        {"by id", [&] { p.SetPattern("Circle"); }, "Circle"},
        {"by handle", [&] { p.SetPattern(library->find("Bolt")); }, "Bolt"},
        {"unknown id keeps the pattern", [&] { p.SetPattern("Nope"); }, "Bolt"},
        {"no pattern", [&] { p.SetPattern(PatternHandle{}); }, ""},
    };
    for (const auto& c : cases) {
        c.set();
        p.Redraw();
        EXPECT_EQ(p.id(), c.id) << c.what;
        if (c.id.empty()) {
            EXPECT_EQ(p.pattern(), nullptr) << c.what;
            EXPECT_TRUE(p.shape().empty()) << c.what;
            // Without a pattern there is no template to compare with, and the checks below would
            // dereference null.
            continue;
        }
        // The public field follows the pattern in use: after the refused "Nope" it reads "Bolt".
        EXPECT_EQ(p.patternId, c.id) << c.what;
        EXPECT_EQ(p.shape().size(), p.pattern()->templates().front().strokes.size()) << c.what;
    }
    EXPECT_EQ(log->count("Gesture: pattern preview '/Canvas/Preview': no figure 'Nope' in the pattern set"), 1);
}

TEST_F(Preview, DrawsTheFirstTemplateInsideItsRectangle) {
    SceneObject& o = element("Preview", 10, 20, 200, 100);
    auto& p = o.AddComponent<PatternPreview>();
    p.SetPattern("Bolt");
    std::vector<ui::UiDrawItem> items;
    ui->collectDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].kind, ui::UiDrawItem::Kind::Lines);
    std::vector<ui::Polyline> lines;
    items[0].lines->collectLines(items[0].rect, lines);
    ASSERT_EQ(lines.size(), p.shape().size());
    // A 100-pixel square (the smaller side) less a 10% margin, centred at (110, 70).
    glm::vec2 lo(1e9f), hi(-1e9f);
    // Collects the bounds of all points; lo and hi start far outside on the wrong sides, so the
    // first point replaces both.
    for (const auto& l : lines)
        for (glm::vec2 q : l) lo = glm::min(lo, q), hi = glm::max(hi, q);
    // The margin is taken on each side: 100 - 2 * 10 leaves 80, so x runs from 110 - 40 = 70 to
    // 150 and y from 70 - 40 = 30 to 110.
    EXPECT_GE(lo.x, 70.0f - 1e-3f);
    EXPECT_GE(lo.y, 30.0f - 1e-3f);
    EXPECT_LE(hi.x, 150.0f + 1e-3f);
    EXPECT_LE(hi.y, 110.0f + 1e-3f);
    // The larger side has to fill the 80 pixels exactly; the limits above alone would also accept
    // a figure drawn too small.
    EXPECT_NEAR(std::max(hi.x - lo.x, hi.y - lo.y), 80.0f, 1e-3f);
    // Figure files grow downward: the template's first point, if higher on paper, is higher here.
    const auto& t = p.pattern()->templates().front().strokes.front();
    const bool firstAboveLast = t.front().y < t.back().y;
    // A smaller y is higher in the file but lower on the screen, so the comparison turns round.
    EXPECT_EQ(lines[0].front().y > lines[0].back().y, firstAboveLast);
    // Not an interface ray-cast target.
    EXPECT_TRUE(ui->raycast({110, 70}).empty());
}

TEST_F(Preview, AMissingIdIsLoggedOnceAndShowsNothing) {
    SceneObject& o = element("Preview", 10, 20, 200, 100);
    o.SetActive(false);
    auto& p = o.AddComponent<PatternPreview>();
    p.patternId = "Nothing";
    o.SetActive(true);
    o.SetActive(false);
    // The second activation finds the id missing again, but the count below still expects one
    // message.
    o.SetActive(true);
    EXPECT_EQ(p.pattern(), nullptr);
    EXPECT_EQ(p.id(), "");
    EXPECT_EQ(log->count("Gesture: pattern preview '/Canvas/Preview': no figure 'Nothing' in the pattern set"), 1);
    std::vector<ui::Polyline> lines;
    // Called directly, without the canvas, to show that a preview without a figure adds no lines.
    p.collectLines({0, 0, 100, 100}, lines);
    EXPECT_TRUE(lines.empty());
}

TEST(LineTriangles, CoverEachSegmentWithAQuad) {
    struct Case {
        const char* what;
        ui::Polyline line;
        float width;
        size_t points;
    };
    // Six points are two triangles, one quad. Each segment gets its own quad, so two segments give
    // 12 and the corner adds none. A line without length still gives a dot, so that a tap stays
    // visible.
    const Case cases[] = {
        {"empty", {}, 4, 0},
        {"zero width", {{0, 0}, {10, 0}}, 0, 0},
        {"one point is a dot", {{5, 5}}, 4, 6},
        {"repeated point is a dot", {{5, 5}, {5, 5}}, 4, 6},
        {"two segments", {{0, 0}, {10, 0}, {10, 10}}, 4, 12},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::lineTriangles(c.line, c.width).size(), c.points) << c.what;
    // A horizontal segment 2 thick, carried 1 past each end.
    const auto t = ui::lineTriangles({{0, 0}, {10, 0}}, 2);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 q : t) lo = glm::min(lo, q), hi = glm::max(hi, q);
    EXPECT_EQ(lo, glm::vec2(-1, -1));
    EXPECT_EQ(hi, glm::vec2(11, 1));
}

}  // namespace
}  // namespace engine::gesture::testing
