/*
 * Checks the order in which components get their callbacks as objects are created, switched on and
 * off, copied and removed. Recorders write each callback as "name.Callback" into a journal, which
 * the tests compare with the expected sequence. Awake, OnEnable and OnDisable run inside the call
 * that causes them, while Start and the updates wait for engine.step. Copying, component lookup
 * and finding objects by name, path or tag are covered too.
 */
#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "recorder.h"

using engine::Engine;
using test::addRecorder;
using test::Journal;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Copies the journal without the entries that end in suffix. "Update" therefore drops the
// LateUpdate entries as well. The size test must come first, because for a shorter entry the
// unsigned subtraction would wrap and compare would throw.
Journal without(const Journal& j, const std::string& suffix) {
    Journal out;
    for (const auto& e : j)
        if (e.size() < suffix.size() || e.compare(e.size() - suffix.size(), suffix.size(), suffix) != 0)
            out.push_back(e);
    return out;
}

}  // namespace

TEST(Lifecycle, AddingToActiveObjectRunsAwakeEnableThenStartBeforeFirstUpdate) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    auto& o = engine.CreateObject("A");
    addRecorder(o, j, "a");
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    engine.step(kDt);
    engine.step(kDt);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWaitsForFirstActivation) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    auto& o = engine.CreateObject("A");
    o.SetActive(false);
    addRecorder(o, j, "a");
    engine.step(kDt);
    EXPECT_TRUE(j.empty());
    o.SetActive(true);
    // The first activation runs both callbacks inside SetActive, before any further step.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    o.SetActive(false);
    o.SetActive(true);
    engine.step(kDt);
    // Awake is not repeated on the second activation, and Start still waits for the first step
    // taken while active.
    EXPECT_EQ(without(j, "Update"), (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start"}));
}

TEST(Lifecycle, StartRunsOnceAndOnlyWhenEnabledAndActive) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    auto& o = engine.CreateObject("A");
    auto& r = addRecorder(o, j, "a");
    r.setEnabled(false);  // disabled before its first frame: no Start yet
    engine.step(kDt);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    r.setEnabled(true);
    engine.step(kDt);
    r.setEnabled(false);
    r.setEnabled(true);
    engine.step(kDt);
    // Only the count matters here: enabling again after Start has run must not run it a second
    // time.
    const auto starts = std::count(j.begin(), j.end(), "a.Start");
    EXPECT_EQ(starts, 1);
}

TEST(Lifecycle, DeactivatingParentDisablesWholeSubtreeAndReactivationEnablesIt) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    auto& parent = engine.CreateObject("P");
    auto& child = engine.CreateObject("C", &parent);
    auto& hidden = engine.CreateObject("H", &parent);
    hidden.SetActive(false);
    addRecorder(parent, j, "p");
    addRecorder(child, j, "c");
    addRecorder(hidden, j, "h");
    // Drops the callbacks from adding the recorders, so the comparisons below see only what the
    // parent's switch causes.
    j.clear();
    parent.SetActive(false);
    // activeInScene takes the parents into account, while activeSelf is the object's own flag and
    // stays set.
    EXPECT_FALSE(child.activeInScene());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(j, (Journal{"p.OnDisable", "c.OnDisable"}));
    j.clear();
    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"p.OnEnable", "c.OnEnable"}));  // the hidden child stays asleep
    hidden.SetActive(true);
    // This is the first activation of the hidden child, so its Awake comes just before; only the
    // last entry is compared.
    EXPECT_EQ(j.back(), "h.OnEnable");
}

TEST(Lifecycle, RemovalAtEndOfFrameRunsDisableThenDestroyAndEmptiesHandles) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    auto& parent = engine.CreateObject("P");
    auto& child = engine.CreateObject("C", &parent);
    addRecorder(parent, j, "p");
    auto& rc = addRecorder(child, j, "c");
    engine.step(kDt);
    j.clear();
    // These handles do not keep their targets alive, so they can show when the removal really
    // happens.
    auto parentRef = parent.ref();
    auto childComp = rc.ref<test::Recorder>();
    engine.Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the end of the frame
    engine.step(kDt);
    // The doomed objects still take part in the whole frame. The full subtree is then disabled,
    // parent first, before any OnDestroy runs.
    EXPECT_EQ(j, (Journal{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable",
                          "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childComp);
    EXPECT_EQ(engine.Find("P"), nullptr);
}

TEST(Lifecycle, DelayedRemovalWaitsForGameTime) {
    Engine engine;
    auto& o = engine.CreateObject("A");
    auto ref = o.ref();
    engine.Destroy(o, 0.5f);
    // 0.5 s is 30 steps of 1/60 s. After 29 steps about 0.483 s have passed and the object must
    // still exist.
    for (int i = 0; i < 29; ++i) engine.step(kDt);
    EXPECT_TRUE(ref);
    engine.step(kDt);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, DelayedRemovalStandsStillAtTimeScaleZero) {
    Engine engine;
    auto& o = engine.CreateObject("A");
    auto ref = o.ref();
    engine.Destroy(o, 0.1f);
    engine.setTimeScale(0.0f);
    for (int i = 0; i < 100; ++i) engine.step(kDt);
    EXPECT_TRUE(ref);
    engine.setTimeScale(1.0f);
    // 0.1 s is six steps, and the seventh leaves room for rounding.
    for (int i = 0; i < 7; ++i) engine.step(kDt);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine engine;
    struct Spawner : engine::Component {
        // Has no default value, so the test must set it before the first Update.
        Journal* j;
        bool done = false;
        void Update() override {
            // Without this guard each frame would add another recorder and the second comparison
            // would fail.
            if (done) return;
            done = true;
            test::addRecorder(object(), *j, "late");
        }
    };
    auto& o = engine.CreateObject("A");
    // Built by hand and attached later, so that the journal pointer is in place before the engine
    // gets the component.
    auto s = std::make_shared<Spawner>();
    s->j = &j;
    o.attach(s);
    engine.step(kDt);
    // Added mid-frame: no Start, no Update, no LateUpdate in the frame it was added.
    EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable"}));
    engine.step(kDt);
    EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, InstantiateCopiesValuesRemapsInnerReferencesAndRunsAwakeInsideTheCall) {
    struct Holder : engine::Component {
        int value = 0;
        engine::Ref<engine::SceneObject> target;
        engine::Ref<engine::SceneObject> outside;
        int awakes = 0;
        void Awake() override { ++awakes; }
    };
    Engine engine;
    // The fields are registered under names before the copy is made; awakes is not among them.
    engine.types()
        .add<Holder>("TestHolder")
        .field("value", &Holder::value)
        .field("target", &Holder::target)
        .field("outside", &Holder::outside);
    auto& world = engine.CreateObject("World");
    auto& original = engine.CreateObject("Thing");
    auto& part = engine.CreateObject("Part", &original);
    auto& h = original.AddComponent<Holder>();
    h.value = 7;
    h.target = part.ref();
    h.outside = world.ref();

    auto& copy = engine.Instantiate(original, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    auto* hc = copy.GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    // The copy has had exactly one Awake of its own by the time Instantiate returns, without a
    // step.
    EXPECT_EQ(hc->awakes, 1);
    EXPECT_EQ(hc->value, 7);
    // The original pointed at its own child, so the copy must point at the matching child of the
    // copy. A reference to an object outside the copied tree stays as it was.
    EXPECT_EQ(hc->target.get(), copy.child("Part"));
    EXPECT_EQ(hc->outside.get(), &world);
    EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
}

TEST(Lifecycle, GetComponentLookupsFollowHierarchyAndActivity) {
    struct Mark : engine::Component {
        int id = 0;
    };
    Engine engine;
    auto& root = engine.CreateObject("Root");
    auto& a = engine.CreateObject("A", &root);
    auto& a1 = engine.CreateObject("A1", &a);
    auto& b = engine.CreateObject("B", &root);
    a1.AddComponent<Mark>().id = 1;
    b.AddComponent<Mark>().id = 2;
    // The root's mark is added last but is expected first, so results follow the hierarchy and not
    // the order of adding.
    root.AddComponent<Mark>().id = 0;

    // The search begins at the object itself: A1 finds its own mark, while A has none and climbs
    // to the root's 0.
    EXPECT_EQ(a1.GetComponentInParent<Mark>()->id, 1);
    EXPECT_EQ(a.GetComponentInParent<Mark>()->id, 0);
    EXPECT_EQ(a.GetComponentInChildren<Mark>()->id, 1);
    auto all = root.GetComponentsInChildren<Mark>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->id, 0);
    EXPECT_EQ(all[1]->id, 1);  // depth first: A's subtree before B
    EXPECT_EQ(all[2]->id, 2);
    a.SetActive(false);
    // Switching A off hides the mark on A1 below it, which leaves ids 0 and 2; passing true counts
    // inactive objects as well.
    EXPECT_EQ(root.GetComponentsInChildren<Mark>().size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Mark>(true).size(), 3u);
    // A search that starts at an inactive object finds nothing either, unless inactive ones are
    // asked for.
    EXPECT_EQ(a.GetComponentInChildren<Mark>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Mark>(true)->id, 1);
}

TEST(Lifecycle, FindByNamePathAndTag) {
    Engine engine;
    auto& player = engine.CreateObject("Player");
    player.setTag("Player");
    auto& hands = engine.CreateObject("Hands", &player);
    auto& off = engine.CreateObject("Off", &player);
    off.SetActive(false);
    // A leading slash gives the full path from the top, while a bare name also matches an object
    // further down.
    EXPECT_EQ(engine.Find("/Player/Hands"), &hands);
    EXPECT_EQ(engine.Find("Hands"), &hands);
    // Inactive objects are left out unless the second argument asks for them.
    EXPECT_EQ(engine.Find("/Player/Off"), nullptr);
    EXPECT_EQ(engine.Find("/Player/Off", true), &off);
    EXPECT_EQ(engine.FindWithTag("Player"), &player);
    EXPECT_EQ(engine.FindWithTag("Nobody"), nullptr);
    EXPECT_EQ(hands.path(), "/Player/Hands");
}
