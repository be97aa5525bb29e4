/*
 * Drives a drawing surface with simulated pointer events, frame by frame, and checks what it
 * captures, recognises and reports. Events are queued first and take effect when the engine steps,
 * so a test queues, steps and then looks. A release starts the pause; once it has run out without
 * a new stroke, the figure is recognised and the listeners are called. Tests that loop over cases
 * destroy their surface at the end of each case, so that one surface at a time hears the pointer.
 */
#include "surface_fixture.h"

namespace engine::gesture::testing {
namespace {

// Logs what it hears, so tests can bind it from a scene by name.
struct Listener final : Component, RecognitionReceiver {
    std::vector<std::string> heard;
    std::vector<std::string> texts;
    // The receiver route gets the whole result, while Show gets just a text. Separate lists let a
    // test tell which of the two routes delivered. The "?" makes an empty result visible in the
    // list.
    void OnRecognize(const RecognitionResult& r) override { heard.push_back(r.isEmpty() ? "?" : r.id()); }
    void Show(std::string text) { texts.push_back(std::move(text)); }
};

class Surface : public SurfaceFixture {
protected:
    // The base constructor has already registered the engine's types, so this adds to a filled
    // registry. It has to happen before a binding looks up the type or the operation by name.
    Surface() { engine.types().add<Listener>("TestRecognitionListener").op("Show", &Listener::Show); }
};

TEST_F(Surface, DrawnCircleIsRecognisedOnceAfterThePause) {
    DrawingSurface& s = makeSurface();
    std::vector<std::string> heard;
    auto token = s.onRecognize.AddListener([&](const RecognitionResult& r) { heard.push_back(r.id()); });
    (void)token;

    draw(s, "Circle", 11);
    playOut();  // the release was sampled in the last frame
    EXPECT_FALSE(s.drawing());
    EXPECT_TRUE(s.figurePending());
    // Every pointer event of the stroke is a point, not one a frame: 120 a second over 0.4 s.
    EXPECT_GE(s.pointCount(), 45u);
    // The pause is 0.25 s: 15 frames; none of the first 14 completes the figure.
    steps(14);
    EXPECT_TRUE(heard.empty());
    steps(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"Circle"}));
    steps(60);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(s.recognitionCount(), 1);
    EXPECT_EQ(s.lastResult().id(), "Circle");
    EXPECT_GT(s.lastResult().score(), library->recognizer().settings().acceptanceThreshold);
    // The trail stays on screen until cleared or until the next figure starts.
    EXPECT_EQ(s.strokes().size(), 1u);
}

TEST_F(Surface, StrokesMustStartInsideTheRectangle) {
    struct Case {
        const char* what;
        glm::vec2 from, to;
        bool captured;
    };
    // The surface spans (100, 50) to (700, 450).
    const Case cases[] = {
        {"inside", {200, 100}, {400, 300}, true},
        {"starting on the edge", {100, 50}, {400, 300}, true},
        {"starting inside and leaving", {650, 400}, {900, 480}, true},
        {"starting outside and entering", {50, 20}, {400, 300}, false},
        {"wholly outside", {800, 100}, {950, 400}, false},
    };
    for (const auto& c : cases) {
        DrawingSurface& s = makeSurface();
        const glm::vec2 mid = (c.from + c.to) / 2.0f;
        pointer().pointerDown(c.from.x, c.from.y);
        steps(1);
        pointer().pointerMove(mid.x, mid.y);
        steps(1);
        // Checked while the pointer is still down, as a captured and an ignored stroke both read
        // as not drawing after the release.
        EXPECT_EQ(s.drawing(), c.captured) << c.what;
        pointer().pointerUp(c.to.x, c.to.y);
        // 30 frames are 0.5 s, well past the 0.25 s pause, so a captured stroke has been
        // recognised by now.
        steps(30);
        if (c.captured) {
            ASSERT_EQ(s.strokes().size(), 1u) << c.what;
            // Points are kept in screen pixels and are not clipped to the surface. The stroke that
            // leaves keeps (650, 400), (775, 440) and (900, 480), although the last two lie
            // outside.
            EXPECT_EQ(s.strokes()[0], (ui::Polyline{c.from, mid, c.to})) << c.what;
        } else {
            EXPECT_TRUE(s.strokes().empty()) << c.what;
        }
        EXPECT_EQ(s.recognitionCount(), c.captured ? 1 : 0) << c.what;
        engine.DestroyImmediate(s.object());
    }
}

TEST_F(Surface, TwoStrokesWithinThePauseAreOneFigure) {
    struct Case {
        const char* what;
        float gap;  // seconds between the strokes
        std::vector<std::string> heard;
    };
    // The cross is a template of two separate diagonals.
    const Case cases[] = {
        {"lift shorter than the pause: one cross", 0.1f, {"Cross"}},
        {"lift longer than the pause: two lines", 0.5f, {"Line", "Line"}},
    };
    for (const auto& c : cases) {
        DrawingSurface& s = makeSurface();
        std::vector<std::string> heard;
        auto token = s.onRecognize.AddListener([&](const RecognitionResult& r) { heard.push_back(r.id()); });
        (void)token;
        draw(s, twoStrokeCross(c.gap));
        playOut(30);
        EXPECT_EQ(heard, c.heard) << c.what;
        // One cross keeps both of its strokes. With the 0.5 s lift the first diagonal is
        // recognised before the second begins, and the second, as a new figure, replaces it in the
        // trail.
        EXPECT_EQ(s.strokes().size(), c.heard.size() == 1 ? 2u : 1u) << c.what;
        engine.DestroyImmediate(s.object());
    }
}

TEST_F(Surface, ReleaseAndPressInOneFrameContinueTheFigure) {
    DrawingSurface& s = makeSurface();
    pointer().pointerDown(200, 200);
    steps(1);
    pointer().pointerMove(300, 300);
    // The move, this release and the next press all fall into one frame. The surface has to handle
    // them in order; looking just at the pointer's state at the end of the frame, it would see one
    // unbroken press and join the strokes.
    pointer().pointerUp(300, 300);
    pointer().pointerDown(400, 200);
    steps(1);
    EXPECT_TRUE(s.drawing());
    pointer().pointerUp(500, 100);
    steps(1);
    ASSERT_EQ(s.strokes().size(), 2u);
    // The move and the release at (300, 300) leave one point, not two.
    EXPECT_EQ(s.strokes()[0], (ui::Polyline{{200, 200}, {300, 300}}));  // the release point is kept
    EXPECT_EQ(s.strokes()[1], (ui::Polyline{{400, 200}, {500, 100}}));
}

TEST_F(Surface, SceneBindingsAndCodeListenersEachHearTheFigureOnce) {
    DrawingSurface& s = makeSurface();
    SceneObject& holder = engine.CreateObject("Holder");
    auto& listener = holder.AddComponent<Listener>();
    // The first entry reaches the component through its receiver interface and the second calls an
    // operation by name. The other two cannot be resolved: each is logged, and neither keeps the
    // good entries or the code listener from hearing the figure.
    s.onRecognize.authored = {{holder.ref(), "TestRecognitionListener", ""},
                              {holder.ref(), "", "Show"},
                              {Ref<SceneObject>{}, "", ""},
                              {holder.ref(), "", "Nope"}};
    int calls = 0;
    auto token = s.onRecognize.AddListener([&](const RecognitionResult&) { ++calls; });
    (void)token;

    draw(s, "Triangle", 5);
    playOut(60);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Triangle"}));
    EXPECT_EQ(listener.texts, (std::vector<std::string>{"Triangle"}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log->count("Gesture: drawing surface '/Canvas/Surface' has a listener for 'OnRecognize' whose target "
                         "is missing"),
              1);
    EXPECT_EQ(log->count("Gesture: drawing surface '/Canvas/Surface' listener: nothing on '/Holder' takes 'Nope'"), 1);

    // A tap has no extent, so it is the empty result: receivers get it, operations get "".
    pointer().pointerDown(300, 300);
    pointer().pointerUp(300, 300);
    steps(30);
    EXPECT_EQ(s.lastResult(), RecognitionResult::Empty());
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Triangle", "?"}));
    EXPECT_EQ(listener.texts, (std::vector<std::string>{"Triangle", ""}));
    EXPECT_EQ(calls, 2);
}

TEST_F(Surface, ClearStrokesEmptiesTheTrailAndAbandonsAFigure) {
    DrawingSurface& s = makeSurface();
    draw(s, "Circle", 2);
    playOut(30);
    ASSERT_EQ(s.recognitionCount(), 1);
    ASSERT_FALSE(s.strokes().empty());
    s.ClearStrokes();
    EXPECT_TRUE(s.strokes().empty());
    EXPECT_EQ(s.pointCount(), 0u);
    std::vector<ui::Polyline> lines;
    s.collectLines(s.screenRect(), lines);
    EXPECT_TRUE(lines.empty());

    // Cleared mid-stroke: the rest of the stroke is not captured and nothing is recognised.
    pointer().pointerDown(200, 200);
    steps(1);
    // The pointer is still down here. The later move and release belong to a stroke that was given
    // up, so they must not start a new one; that takes a new press.
    s.ClearStrokes();
    pointer().pointerMove(250, 250);
    steps(1);
    pointer().pointerUp(300, 300);
    steps(30);
    EXPECT_TRUE(s.strokes().empty());
    EXPECT_EQ(s.recognitionCount(), 1);

    // The next figure's first stroke replaces an uncleared trail.
    draw(s, "Triangle", 4);
    playOut(30);
    draw(s, "Circle", 2);
    playOut(30);
    EXPECT_EQ(s.recognitionCount(), 3);
    EXPECT_EQ(s.strokes().size(), 1u);
    EXPECT_EQ(s.lastResult().id(), "Circle");
}

TEST_F(Surface, IsDrawnButNeverHitByTheInterfaceRayCast) {
    // The button covers (600, 400) to (700, 450), inside the surface's rectangle. Thus (650, 420)
    // lies on both and must hit the button alone, while (300, 300) lies on the surface alone and
    // must hit nothing.
    SceneObject& button = element("Button", 600, 400, 100, 50);
    button.AddComponent<ui::Image>();
    DrawingSurface& s = makeSurface();  // later sibling: drawn above the button, on the UI layer
    ASSERT_EQ(s.object().layer(), kUiLayer);
    draw(s, "Circle", 1);
    playOut();

    std::vector<std::string> hits;
    for (const auto& h : ui->raycast({650, 420})) hits.push_back(h.object->name());
    EXPECT_EQ(hits, (std::vector<std::string>{"Button"}));
    EXPECT_FALSE(ui->isOverLayer({300, 300}, kUiLayer));
    EXPECT_TRUE(ui->isOverLayer({650, 420}, kUiLayer));

    std::vector<ui::UiDrawItem> items;
    ui->collectDrawList(items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].kind, ui::UiDrawItem::Kind::Lines);
    EXPECT_EQ(items[1].lines, &s);
    std::vector<ui::Polyline> lines;
    items[1].lines->collectLines(items[1].rect, lines);
    EXPECT_EQ(lines, s.strokes());
}

TEST_F(Surface, MaxPointsCapsTheTrail) {
    DrawingSurface& s = makeSurface();
    s.maxPoints = 5;
    draw(s, "Circle", 1);
    playOut(30);
    // Points past the cap are dropped, but the stroke goes on to its release and the figure is
    // still recognised.
    EXPECT_EQ(s.pointCount(), 5u);
    EXPECT_EQ(s.strokes()[0].size(), 5u);
    EXPECT_EQ(s.recognitionCount(), 1);
}

// Does without the fixture, because that installs the gesture library. Three frames pass, so a
// message logged once a frame would be counted three times.
TEST(SurfaceServices, AMissingServiceIsLoggedOnce) {
    Engine engine;
    registerEngineTypes(engine.types());
    auto log = std::make_shared<CaptureSink>();
    engine.log().addSink(log);
    input::Input::install(engine);
    engine.CreateObject("Pad").AddComponent<DrawingSurface>();
    for (int i = 0; i < 3; ++i) engine.step(0.1f);
    EXPECT_EQ(log->count("Gesture: drawing surface '/Pad' needs the gesture library service"), 1);
}

}  // namespace
}  // namespace engine::gesture::testing
