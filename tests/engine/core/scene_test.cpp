/*
 * Checks how scene text becomes live objects and how one scene replaces another. Scene and
 * template JSON is written inline or into a temporary folder, handed to an Engine whose type
 * registry knows the test components, and loaded; the tests then look objects up by path and read
 * their fields. Refused files are checked through the logged message and through the standing
 * scene, which must be left as it was. LoadSceneNow swaps at once, whereas LoadScene and
 * LoadSceneAsync take effect at the end of a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/json_document.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "recorder.h"
#include "tests/support/temp_dir.h"

using engine::Engine;

namespace {

enum class Mode { Off, On };

}  // namespace

// The specialization belongs to the engine's namespace, hence the break between the two unnamed
// ones, and it must be seen before a Mode field is registered.
template <>
struct engine::EnumNames<Mode> {
    static constexpr bool defined = true;
    // The position in the list is the value in Mode, Off = 0 and On = 1, so both must change
    // together and in the same order.
    static constexpr std::array<std::string_view, 2> names{"Off", "On"};
};

namespace {

// Has a field for each kind of value the loader tests use: enumeration, numbers, flag, text,
// vector, list, and references to an object and to a component.
struct Spinner : engine::Component {
    Mode mode = Mode::Off;
    float speed = 0.0f;
    bool on = false;
    int count = 0;
    std::string label;
    glm::vec3 axis{0.0f};
    std::vector<int> steps;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Spinner> buddy;
};

// Engines of these tests know the test components.
engine::EngineConfig withSpinner() {
    engine::EngineConfig config;
    config.types = std::make_shared<engine::TypeRegistry>();
    // These strings are the type and field names a scene file has to use; apart from type, a
    // component key that is not registered here is refused as an unknown field.
    config.types->add<Spinner>("Spinner")
        .field("speed", &Spinner::speed)
        .field("mode", &Spinner::mode)
        .field("on", &Spinner::on)
        .field("count", &Spinner::count)
        .field("label", &Spinner::label)
        .field("axis", &Spinner::axis)
        .field("steps", &Spinner::steps)
        .field("target", &Spinner::target)
        .field("buddy", &Spinner::buddy);
    config.types->add<test::Recorder>("Recorder").field("label", &test::Recorder::label);
    return config;
}

// Player comes first and points at /Goal/Flag and /Goal, which stand later in the text, so
// references can be bound only once the objects they name exist. The same kind of path serves both
// fields: target takes the object, buddy the Spinner on it.
const char* kScene = R"({"objects": [
  {"name": "Player", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
   "components": [{"type": "Spinner", "speed": 2.5, "on": true, "count": 3, "label": "hi", "axis": [0, 1, 0],
                   "steps": [1, 2], "target": "/Goal/Flag", "buddy": "/Goal"}],
   "children": [{"name": "Hands", "active": false}]},
  {"name": "Goal", "components": [{"type": "Spinner"}], "children": [{"name": "Flag"}]}
]})";

}  // namespace

TEST(SceneLoader, LoadsObjectsComponentsValuesAndReferences) {
    Engine e(withSpinner());
    e.addSceneText("Test", kScene);
    ASSERT_TRUE(e.LoadSceneNow("Test"));
    EXPECT_EQ(e.activeSceneName(), "Test");
    EXPECT_EQ(e.activeSceneIndex(), 0);
    auto* player = e.Find("/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_NEAR(player->transform().position().x, 1.0f, 1e-6);
    EXPECT_NEAR(player->transform().forward().x, 1.0f, 1e-5);  // turned 90 degrees about y
    auto* s = player->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_TRUE(s->on);
    EXPECT_EQ(s->count, 3);
    EXPECT_EQ(s->label, "hi");
    EXPECT_EQ(s->axis, glm::vec3(0, 1, 0));
    EXPECT_EQ(s->steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(s->target.get(), e.Find("/Goal/Flag"));
    EXPECT_EQ(s->buddy.get(), e.Find("/Goal")->GetComponent<Spinner>());
    EXPECT_EQ(e.Find("/Player/Hands"), nullptr);
    EXPECT_NE(e.Find("/Player/Hands", true), nullptr);
}

TEST(SceneLoader, RefusesBrokenFilesWholeNamingFileObjectAndField) {
    struct Case {
        const char* name;
        const char* text;
        // Looked for as a part of the logged text, so it may stop early. The order is scene name,
        // object path, then component and field where the problem lies in one.
        const char* message;
    };
    // 4294967304 is 2^32 + 8: cut down to 32 bits it would pass as 8, so the range has to be
    // checked before the value is narrowed. 18446744073709551615 is 2^64 - 1 and would read as -1
    // in a signed 64-bit integer. 1e300 and -1e39 lie beyond float's largest magnitude, about
    // 3.4e38. An index such as [1] counts from 0 and names the second element. In the last case
    // the object has no name of its own, so its path ends in a question mark.
    const std::vector<Case> cases = {
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "bad: /A: unknown component type 'Nope'"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "spede": 1}]}]})",
         "bad: /A: Spinner.spede: unknown field"},
        {"wrong value type",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Spinner", "speed": "fast"}]}]}]})",
         "bad: /A/B: Spinner.speed: expected a number"},
        {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "target": "/Z"}]}]})",
         "bad: /A: Spinner.target: dangling reference '/Z'"},
        {"wrong component at path",
         R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "buddy": "/B"}]}, {"name": "B"}]})",
         "bad: /A: Spinner.buddy: no Spinner on '/B'"},
        {"unknown key", R"({"objects": [{"name": "A", "colour": 1}]})", "bad: /A: unknown key 'colour'"},
        {"integer beyond its type",
         R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "count": 4294967304}]}]})",
         "bad: /A: Spinner.count: 4294967304 is out of range for int (-2147483648 to 2147483647)"},
        {"integer beyond 64 bits in a list",
         R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "steps": [1, 18446744073709551615]}]}]})",
         "bad: /A: Spinner.steps: [1]: 18446744073709551615 is out of range for int"},
        {"number beyond float", R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "speed": 1e300}]}]})",
         "bad: /A: Spinner.speed: 1e+300 is out of range for float"},
        {"vector beyond float",
         R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "axis": [0, -1e39, 0]}]}]})",
         "bad: /A: Spinner.axis: [1]: -1e+39 is out of range for float"},
        {"enumeration value beyond its names",
         R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "mode": 2}]}]})",
         "bad: /A: Spinner.mode: 2 is not a value of the enumeration (0 to 1)"},
        {"layer beyond its type", R"({"objects": [{"name": "A", "layer": 4294967304}]})",
         "bad: /A: layer: unknown layer 4294967304"},
        {"missing template", R"({"objects": [{"template": "Ghost"}]})", "bad: /?: template: no template 'Ghost'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e(withSpinner());
        auto sink = std::make_shared<engine::CaptureSink>();
        e.log().addSink(sink);
        e.addSceneText("Good", R"({"objects": [{"name": "Keep"}]})");
        e.addSceneText("bad", c.text);
        ASSERT_TRUE(e.LoadSceneNow("Good"));
        // Taken after Good is loaded, so the comparison at the end also notices leftover objects
        // that a search by name would miss.
        const size_t before = e.objectCount();
        EXPECT_FALSE(e.LoadSceneNow("bad"));
        ASSERT_EQ(sink->records().size(), 1u);
        const auto& text = sink->records()[0].text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(e.activeSceneName(), "Good");
        EXPECT_NE(e.Find("Keep"), nullptr);
        EXPECT_EQ(e.objectCount(), before);  // nothing of the broken file stays behind
    }
}

TEST(Scenes, LoadReplacesObjectsButKeepsKeptAliveOnesAtEndOfFrame) {
    test::Journal j;  // outlives the engine, whose shutdown still writes to it
    Engine e(withSpinner());
    e.addSceneText("One", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    e.addSceneText("Two", R"({"objects": [{"name": "C", "components": [{"type": "Recorder", "label": "c"}]}]})");
    ASSERT_TRUE(e.LoadSceneNow("One"));
    auto* a = e.Find("A");
    // Attached by hand, so this recorder has a journal; the one loaded with C has a null journal
    // and writes nothing, which keeps its hooks out of j.
    test::addRecorder(*a, j, "a");
    e.KeepAlive(*e.Find("B"));
    std::vector<std::string> loaded;
    auto token = e.sceneLoaded.subscribe([&](const std::string& n, int i) { loaded.push_back(n + std::to_string(i)); });
    (void)token;
    EXPECT_TRUE(e.LoadScene("Two"));
    EXPECT_NE(e.Find("A"), nullptr);  // not before the end of the frame
    e.step(0.1f);
    EXPECT_EQ(e.Find("A"), nullptr);
    EXPECT_NE(e.Find("B"), nullptr);
    EXPECT_NE(e.Find("C"), nullptr);
    EXPECT_EQ(e.activeSceneName(), "Two");
    EXPECT_EQ(e.activeSceneIndex(), 1);
    EXPECT_EQ(e.sceneCount(), 2);
    EXPECT_EQ(loaded, std::vector<std::string>{"Two1"});
    EXPECT_EQ(j, (test::Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable",
                                "a.OnDestroy"}));
}

TEST(Scenes, LoadKeepsADelayedRemovalOfAKeptAliveObject) {
    Engine e(withSpinner());
    e.addSceneText("One", R"({"objects": [{"name": "Helper"}, {"name": "A"}]})");
    e.addSceneText("Two", R"({"objects": [{"name": "C"}]})");
    ASSERT_TRUE(e.LoadSceneNow("One"));
    auto helper = e.Find("Helper")->ref();
    e.KeepAlive(*helper);
    e.Destroy(*helper, 1.0f);
    e.Destroy(*e.Find("A"), 1.0f);  // goes with the scene anyway
    ASSERT_TRUE(e.LoadSceneNow("Two"));
    ASSERT_TRUE(helper);
    for (int i = 0; i < 9; ++i) e.step(0.1f);
    EXPECT_TRUE(helper);  // 0.9 s: not yet due
    // Two steps where one should reach 1.0 s, so rounding in the sum of ten 0.1f steps cannot
    // decide the result.
    e.step(0.1f);
    e.step(0.1f);
    EXPECT_FALSE(helper);
    EXPECT_NE(e.Find("C"), nullptr);
}

TEST(Scenes, MissingSceneIsALoggedErrorAndTheCurrentSceneStays) {
    Engine e(withSpinner());
    auto sink = std::make_shared<engine::CaptureSink>();
    e.log().addSink(sink);
    e.addSceneText("One", R"({"objects": [{"name": "A"}]})");
    ASSERT_TRUE(e.LoadSceneNow("One"));
    EXPECT_FALSE(e.LoadScene("Level 99"));
    EXPECT_FALSE(e.LoadScene(5));
    // The two refused calls must not have queued anything; a swap would take effect at the end of
    // this step.
    e.step(0.1f);
    EXPECT_EQ(e.activeSceneName(), "One");
    EXPECT_NE(e.Find("A"), nullptr);
    ASSERT_EQ(sink->records().size(), 2u);
    EXPECT_EQ(sink->records()[0].text, "Scene: 'Level 99' is not in the build list; the current scene stays");
    EXPECT_EQ(sink->records()[0].level, engine::LogLevel::Error);
}

TEST(Scenes, BackgroundLoadFinishesAtTheEndOfAFrame) {
    Engine e(withSpinner());
    e.addSceneText("One", R"({"objects": [{"name": "A"}]})");
    e.addSceneText("Two", R"({"objects": [{"name": "B"}]})");
    ASSERT_TRUE(e.LoadSceneNow("One"));
    auto op = e.LoadSceneAsync("Two");
    EXPECT_FALSE(op->isDone);
    // How many frames the background load takes is not fixed, so the test steps until it is done;
    // the limit of 1000 turns a load that does not end into a failure and not a hang.
    for (int i = 0; i < 1000 && !op->isDone; ++i) e.step(0.01f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(e.activeSceneName(), "Two");
    EXPECT_NE(e.Find("B"), nullptr);
}

// Counts the instances alive, so a test sees that nothing of a refused file stays behind.
struct Counted : engine::Component {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

TEST(Scenes, ATemplateThatFailsAfterOtherRootsLeavesNothingAndTouchesNothing) {
    test::TempDir dir{"spellwalk-tpl-fail"};
    // Loop fails on the reference to itself, Unknown on its root, and BadField in a child, where a
    // Counted stands before the Spinner with the wrong value.
    dir.write("templates/Loop.json", R"({"object": {"name": "Loop", "children": [{"template": "Loop"}]}})");
    dir.write("templates/Unknown.json", R"({"object": {"name": "U", "components": [{"type": "Nope"}]}})");
    dir.write("templates/BadField.json",
              R"({"object": {"name": "F", "children": [{"name": "G", "components": [{"type": "Counted"},
                  {"type": "Spinner", "speed": "fast"}]}]}})");
    dir.write("templates/Good.json", R"({"object": {"name": "Good", "components": [{"type": "Counted"}],
                  "children": [{"name": "Kid", "components": [{"type": "Counted"}]}]}})");
    struct Case {
        const char* tpl;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"Loop", "template 'Loop' includes itself"},
        {"Unknown", "unknown component type 'Nope'"},
        {"BadField", "Spinner.speed: expected a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tpl);
        engine::EngineConfig config = withSpinner();
        config.assetsDir = dir.path();
        Engine e(config);
        e.types().add<Counted>("Counted");
        auto sink = std::make_shared<engine::CaptureSink>();
        e.log().addSink(sink);
        e.addSceneText("Standing", R"({"objects": [{"name": "Keep", "components": [{"type": "Counted"}],
            "children": [{"name": "Kid", "components": [{"type": "Counted"}]}]}]})");
        // The failing template stands last, behind A with its children and a template that loads,
        // so there is something to undo. The text starts as a std::string because c.tpl is a char
        // pointer, and a literal and a pointer cannot be joined with +.
        e.addSceneText("Refused", std::string(R"({"objects": [
            {"name": "A", "components": [{"type": "Counted"}],
             "children": [{"name": "B", "components": [{"type": "Counted"}], "children": [{"name": "C"}]}]},
            {"template": "Good"},
            {"template": ")") + c.tpl +
                                      R"("}]})");
        ASSERT_TRUE(e.LoadSceneNow("Standing"));
        EXPECT_FALSE(e.LoadSceneNow("Refused"));
        e.step(0.1f);
        ASSERT_FALSE(sink->records().empty());
        EXPECT_NE(sink->records().back().text.find(c.message), std::string::npos) << sink->records().back().text;
        std::vector<std::string> scene;
        e.visitScene(true, [&](const engine::SceneObject& o) {
            scene.push_back(o.path());
            return true;
        });
        EXPECT_EQ(scene, (std::vector<std::string>{"/Keep", "/Keep/Kid"}));
        EXPECT_EQ(e.activeSceneName(), "Standing");
        ASSERT_NE(e.Find("/Keep/Kid"), nullptr);
        EXPECT_TRUE(e.Find("/Keep/Kid")->activeInScene());
        // Two are in Keep and Kid, two in the Good template that the engine keeps. Those of A, B,
        // the copy of Good and the half-read BadField must be gone; the engines of earlier rounds
        // have been destroyed by now and add nothing.
        EXPECT_EQ(Counted::alive, 2 + 2);  // the standing scene, and the cached "Good" template
    }
    EXPECT_EQ(Counted::alive, 0);
}

// A chain of `depth` objects named "N", each the only child of the one before.
std::string nestedObject(int depth) {
    // nestedObject(2) gives {"name": "N", "children": [{"name": "N", "children": []}]}. The pair
    // [] occurs once, in the innermost object, and the tall-template scene relies on that to find
    // the place for its template.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

TEST(SceneLoader, NestingBeyondTheDepthLimitIsRefusedWithoutExhaustingTheStack) {
    test::TempDir dir{"spellwalk-deep"};
    dir.write("templates/Tall.json", R"({"object": )" + nestedObject(60) + "}");
    engine::EngineConfig config = withSpinner();
    config.assetsDir = dir.path();
    Engine e(config);
    auto sink = std::make_shared<engine::CaptureSink>();
    e.log().addSink(sink);
    e.addSceneText("AtLimit", R"({"objects": [)" + nestedObject(engine::kMaxSceneDepth) + "]}");
    e.addSceneText("Deep", R"({"objects": [)" + nestedObject(engine::kMaxSceneDepth + 1) + "]}");
    // Each part within the limit, together beyond it: 50 levels above a template 60 levels tall.
    e.addSceneText("TallTemplate",
                   R"({"objects": [)" +
                       nestedObject(50).replace(nestedObject(50).find("[]"), 2, R"([{"template": "Tall"}])") + "]}");
    // AtLimit has exactly kMaxSceneDepth levels and must load, while Deep has one more. In
    // TallTemplate the [] of the 50th object is replaced by the template, so the count has to run
    // on through it: 50 + 60 = 110 levels.
    ASSERT_TRUE(e.LoadSceneNow("AtLimit"));
    for (const char* scene : {"Deep", "TallTemplate"}) {
        SCOPED_TRACE(scene);
        sink->clear();
        EXPECT_FALSE(e.LoadSceneNow(scene));
        ASSERT_EQ(sink->records().size(), 1u);
        // The object's path in front of this part is very long at such a depth, so just the end is
        // compared, and a failure prints at most 200 characters.
        EXPECT_NE(sink->records()[0].text.find(": children: objects nested deeper than " +
                                               std::to_string(engine::kMaxSceneDepth) + " levels"),
                  std::string::npos)
            << sink->records()[0].text.substr(0, 200);
        EXPECT_EQ(e.activeSceneName(), "AtLimit");
    }
}

// A value nested far deeper than any scene needs, where an object, a field or a message would walk
// it: refused as the file is read, not by exhausting the stack on the way.
TEST(SceneLoader, AValueNestedBeyondTheJsonDepthLimitIsRefusedAsTheFileIsRead) {
    // 100000 opening brackets and as many closing ones are well-formed JSON, so the refusal can
    // come from the depth alone.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    Engine e(withSpinner());
    auto sink = std::make_shared<engine::CaptureSink>();
    e.log().addSink(sink);
    e.addSceneText("Standing", R"({"objects": [{"name": "Standing"}]})");
    ASSERT_TRUE(e.LoadSceneNow("Standing"));
    const std::vector<std::string> scenes{
        R"({"objects": [{"name": "A", "layer": )" + deep + "}]}",
        R"({"objects": [{"name": "A", "components": [{"type": "Spinner", "steps": )" + deep + "}]}]}",
        R"({"objects": [{"name": "A", "comment": )" + deep + "}]}"};
    for (size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(i);
        sink->clear();
        e.addSceneText("Deep " + std::to_string(i), scenes[i]);
        EXPECT_FALSE(e.LoadSceneNow("Deep " + std::to_string(i)));
        ASSERT_EQ(sink->records().size(), 1u);
        EXPECT_NE(sink->records()[0].text.find("nested deeper than " + std::to_string(engine::kMaxJsonDepth)),
                  std::string::npos)
            << sink->records()[0].text.substr(0, 200);
        EXPECT_EQ(e.activeSceneName(), "Standing");
    }
}

TEST(Scenes, TemplatesInstanceWithOverridesFromFiles) {
    test::TempDir dir{"spellwalk-tpl"};
    {
        // target names a path inside the template itself, so a copy must end up pointing at its
        // own Core.
        dir.write("templates/Orb.json", R"({"object": {"name": "Orb",
            "components": [{"type": "Spinner", "speed": 1, "target": "/Orb/Core"}],
            "children": [{"name": "Core", "components": [{"type": "Spinner", "count": 4}]}]}})");
    }
    engine::EngineConfig config = withSpinner();
    config.assetsDir = dir.path();
    Engine e(config);
    // The first instance gets a new name, a position, and new values for the Spinner on the copy
    // and on its Core child, addressed by child, component and field. The second takes the
    // template as it is. @Orb refers to the template, not to an instance.
    e.addSceneText("S", R"({"objects": [
        {"template": "Orb", "name": "Orb A", "position": [5, 0, 0], "set": {"": {"Spinner": {"speed": 9}}, "Core": {"Spinner": {"count": 8}}}},
        {"template": "Orb"},
        {"name": "Launcher", "components": [{"type": "Spinner", "target": "@Orb"}]}]})");
    ASSERT_TRUE(e.LoadSceneNow("S"));
    auto* a = e.Find("Orb A");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->GetComponent<Spinner>()->speed, 9.0f);
    EXPECT_EQ(a->GetComponent<Spinner>()->target.get(), a->child("Core"));  // remapped to the copy
    EXPECT_EQ(a->child("Core")->GetComponent<Spinner>()->count, 8);
    EXPECT_EQ(a->transform().position(), glm::vec3(5, 0, 0));
    auto* plain = e.Find("Orb");
    ASSERT_NE(plain, nullptr);
    // Still 1 from the file: the 9 set on Orb A went into that copy and not into the template.
    EXPECT_FLOAT_EQ(plain->GetComponent<Spinner>()->speed, 1.0f);
    auto* tpl = e.Find("/Launcher")->GetComponent<Spinner>()->target.get();
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->isTemplate());
    auto& spawned = e.Instantiate(*tpl);
    EXPECT_FALSE(spawned.isTemplate());
    EXPECT_TRUE(spawned.activeInScene());
}

// A template name is a file below templates/: a scene file cannot reach one outside it.
TEST(Scenes, ATemplateNameThatLeavesTheTemplatesFolderIsRefused) {
    test::TempDir dir{"spellwalk-tpl-name"};
    dir.write("templates/enemies/Orb.json", R"({"object": {"name": "Orb"}})");
    // This file exists, so names that lead to it are refused for their form and not because
    // nothing is found.
    dir.write("Outside.json", R"({"object": {"name": "Outside"}})");
    engine::EngineConfig config = withSpinner();
    config.assetsDir = dir.path();
    Engine e(config);
    const std::string absolute = (dir.path() / "Outside").string();
    // ./enemies/Orb and enemies//Orb would lead a file system to the existing Orb.json and are
    // refused as well. absolute.c_str() keeps the list to one element type, which the braces need
    // here; the pointer is valid because absolute outlives the loop.
    for (const std::string name : {"../Outside", "enemies/../../Outside", absolute.c_str(), "./enemies/Orb",
                                   "enemies//Orb", "enemies\\\\Orb", ""}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_EQ(e.templateShared(name, error), nullptr);
        // The wording tells a refused name from a missing template, which a scene load reports as
        // "no template".
        EXPECT_NE(error.find("is not a template name"), std::string::npos) << error;
    }
    std::string error;
    // Subfolders are allowed: the name is the path below templates/ without .json.
    EXPECT_NE(e.templateShared("enemies/Orb", error), nullptr) << error;
}
