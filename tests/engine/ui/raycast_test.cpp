/*
 * Checks which elements lie under a screen point and in what order they are reported. The fixture
 * builds a small overlapping tree, and the tests mostly compare hits as lists of names with the
 * topmost first. They vary the point, the state of single elements and the order of whole
 * canvases.
 */
#include "ui_fixture.h"

namespace engine::ui::testing {
namespace {

// In screen pixels A covers x 100 to 400 and B x 300 to 600, both at y 100 to 300, so they overlap
// between x 300 and 400.
class Raycast : public UiFixture {
protected:
    // Back (full screen) with two overlapping siblings A and B, and a child C inside A.
    Raycast() {
        back = &element("Back", nullptr, 0, 0, 1000, 500);
        a = &element("A", back, 100, 100, 300, 200);
        b = &element("B", back, 300, 100, 300, 200);
        c = &element("C", a, 50, 50, 100, 100);  // screen 150..250 x 150..250
    }
    SceneObject* back;
    SceneObject* a;
    SceneObject* b;
    SceneObject* c;
};

TEST_F(Raycast, HitsAreTopmostFirstInDrawOrder) {
    const std::vector<std::string> empty;
    EXPECT_EQ(hitNames({350, 200}), (std::vector<std::string>{"B", "A", "Back"}));  // later sibling on top
    EXPECT_EQ(hitNames({200, 200}), (std::vector<std::string>{"C", "A", "Back"}));  // child above its parent
    EXPECT_EQ(hitNames({50, 50}), (std::vector<std::string>{"Back"}));
    // The screen is 1000 pixels wide, so this point is outside everything.
    EXPECT_EQ(hitNames({1200, 50}), empty);

    const auto hits = ui->raycast({200, 200});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].layer, engine.layers().index("UI"));
    EXPECT_EQ(hits[0].graphic, c->GetComponent<Image>());
    EXPECT_EQ(hits[0].rect, (ScreenRect{150, 150, 100, 100}));
    // The fixture puts its elements on layer 5, named "UI", so layer 5 is found at this point and
    // layer 0 is not.
    EXPECT_TRUE(ui->isOverLayer({200, 200}, 5));
    EXPECT_FALSE(ui->isOverLayer({200, 200}, 0));
}

// Unchanged, the point gives C, A, Back; each row lists what is left after its change.
TEST_F(Raycast, SkipsWhatCannotBeHit) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
        std::vector<std::string> expected;  // at (200, 200)
    };
    auto* cImage = c->GetComponent<Image>();
    const Case cases[] = {
        {"inactive child", [&] { c->SetActive(false); }, [&] { c->SetActive(true); }, {"A", "Back"}},
        {"inactive parent hides its subtree", [&] { a->SetActive(false); }, [&] { a->SetActive(true); }, {"Back"}},
        {"not a ray-cast target",
         [&] { cImage->raycastTarget = false; },
         [&] { cImage->raycastTarget = true; },
         {"A", "Back"}},
        {"disabled image", [&] { cImage->setEnabled(false); }, [&] { cImage->setEnabled(true); }, {"A", "Back"}},
        {"transparent image still hits",
         [&] { cImage->color.a = 0; },
         [&] { cImage->color.a = 1; },
         {"C", "A", "Back"}},
        {"group that does not block",
         [&] { a->AddComponent<CanvasGroup>().blocksRaycasts = false; },
         [&] {
             // Destroys A together with its child C, so c and cImage must not be used afterwards.
             // This row has to stay last in the table.
             engine.DestroyImmediate(*a);
             a = nullptr;
         },
         {"Back"}},
    };
    for (const auto& k : cases) {
        k.change();
        EXPECT_EQ(hitNames({200, 200}), k.expected) << k.what;
        k.undo();
    }
    // An object with no graphic is never hit, but its children are.
    SceneObject& holder = element("Holder", back, 600, 0, 200, 200, /*withImage=*/false);
    // Inner covers x 600 to 610 and y 0 to 10; the holder lies under the same point but is missing
    // from the hits.
    element("Inner", &holder, 0, 0, 10, 10);
    EXPECT_EQ(hitNames({605, 5}), (std::vector<std::string>{"Inner", "Back"}));
}

TEST_F(Raycast, CanvasesStackBySortingOrder) {
    SceneObject& overlayObject = engine.CreateObject("Overlay");
    auto& overlay = overlayObject.AddComponent<Canvas>();
    overlay.scaleMode = CanvasScaleMode::ConstantPixelSize;
    SceneObject& popup = engine.CreateObject("Popup", &overlayObject);
    auto& rt = popup.AddComponent<RectTransform>();
    rt.stretchToParent();
    popup.AddComponent<Image>();

    EXPECT_EQ(hitNames({50, 50}), (std::vector<std::string>{"Popup", "Back"}));  // enabled later
    // Both canvases had the same order until now, which left the later one on top; a lower number
    // moves the whole canvas beneath the other.
    overlay.sortingOrder = -1;
    EXPECT_EQ(hitNames({50, 50}), (std::vector<std::string>{"Back", "Popup"}));
    // Disabling the canvas component is enough to take its elements out of the hits, though their
    // objects stay active.
    overlay.setEnabled(false);
    EXPECT_EQ(hitNames({50, 50}), (std::vector<std::string>{"Back"}));
}

}  // namespace
}  // namespace engine::ui::testing
