// Template instances placed below a child of another instance, and template fields that name
// objects of the scene the template ends up in ("scene:/Path").
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "tests/support/temp_dir.h"

using engine::Engine;
using engine::SceneObject;

namespace {

// Holds a single reference and a list, so both forms of reference field are resolved in the tests.
struct Linker : engine::Component {
    engine::Ref<SceneObject> target;
    std::vector<engine::Ref<SceneObject>> targets;
};

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("templates/Shelf.json",
                  R"({"object": {"name": "Shelf", "children": [{"name": "Top"}, {"name": "Bottom"}]}})");
        // Refers to the scene's switch and to its own bulb in one field.
        dir.write("templates/Lamp.json", R"({"object": {"name": "Lamp",
            "components": [{"type": "Linker", "target": "scene:/Switch", "targets": ["scene:/Switch", "/Lamp/Bulb"]}],
            "children": [{"name": "Bulb"}]}})");
        // Room contains a Lamp whose scene reference cannot be resolved inside Room, so it must be
        // carried along until Room itself is placed.
        dir.write("templates/Room.json", R"({"object": {"name": "Room", "children": [{"template": "Lamp"}]}})");
        engine::EngineConfig config;
        config.assetsDir = dir.path();
        config.types = std::make_shared<engine::TypeRegistry>();
        // The field names are the keys used in the Lamp template. The type is registered before
        // the engine is built from this config.
        config.types->add<Linker>("Linker").field("target", &Linker::target).field("targets", &Linker::targets);
        e = std::make_unique<Engine>(config);
        e->log().addSink(sink);
    }
    Linker& linkerAt(std::string_view path) {
        SceneObject* o = e->Find(path, true);
        EXPECT_NE(o, nullptr) << path;
        return *o->GetComponent<Linker>();
    }
    // Members are destroyed in reverse order, so the engine goes first, while the sink and the
    // folder still exist.
    test::TempDir dir{"spellwalk-templates"};
    std::shared_ptr<engine::CaptureSink> sink = std::make_shared<engine::CaptureSink>();
    std::unique_ptr<Engine> e;
};

TEST_F(Templates, SceneFieldsResolveWhereTheTemplateIsPlaced) {
    // The "parent" entry names a child inside the Shelf instance, so this Lamp lands below Top and
    // not directly below Shelf.
    e->addSceneText("S", R"({"objects": [
        {"name": "Switch"},
        {"template": "Shelf", "children": [{"template": "Lamp", "parent": "Top"}]},
        {"template": "Room"}]})");
    ASSERT_TRUE(e->LoadSceneNow("S")) << (sink->records().empty() ? "" : sink->records()[0].text);
    SceneObject* sw = e->Find("/Switch");

    struct Case {
        const char* lamp;
        const char* bulb;
    };
    for (const Case c : {Case{"/Shelf/Top/Lamp", "/Shelf/Top/Lamp/Bulb"},  // placed below an instance's child
                         Case{"/Room/Lamp", "/Room/Lamp/Bulb"}}) {         // handed on by an enclosing template
        SCOPED_TRACE(c.lamp);
        Linker& l = linkerAt(c.lamp);
        EXPECT_EQ(l.target.get(), sw);
        ASSERT_EQ(l.targets.size(), 2u);
        EXPECT_EQ(l.targets[0].get(), sw);
        EXPECT_EQ(l.targets[1].get(), e->Find(c.bulb));  // the instance's own bulb, not the template's
    }
    // Only the named child received the Lamp.
    EXPECT_EQ(e->Find("/Shelf/Bottom")->children().size(), 0u);
    // Resolving works on the copies: the stored template keeps an empty target, or later copies
    // could inherit an object of this scene.
    EXPECT_EQ(e->Template("Lamp")->GetComponent<Linker>()->target.get(), nullptr);

    // At run time the scene fields resolve against the active scene.
    SceneObject& room = e->Instantiate(*e->Template("Room"));
    Linker& spawned = *room.child("Lamp")->GetComponent<Linker>();
    EXPECT_EQ(spawned.target.get(), sw);
    // Looked up from the returned object, because the scene already has a Room of its own. The
    // template's "/Lamp/Bulb" must lead to the bulb of this copy.
    EXPECT_EQ(spawned.targets[1].get(), room.child("Lamp/Bulb"));
    EXPECT_TRUE(sink->records().empty());

    // The count is of scene objects: the template store stays out of it.
    size_t inScene = 0;
    // The comma expression counts the object and then yields true as the visitor's result.
    e->visitScene(true, [&](const SceneObject&) { return ++inScene, true; });
    EXPECT_EQ(e->objectCount(), inScene);
}

TEST_F(Templates, BrokenPlacementsAndMissingSceneObjectsRefuseTheFile) {
    // The message is only a part of the logged text, starting at the colon, so whatever comes
    // before it is left open.
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"scene lacks the named object", R"({"objects": [{"template": "Lamp"}]})",
         ": /Lamp: Linker.target: dangling reference '/Switch'"},
        {"no such child to place below",
         R"({"objects": [{"template": "Shelf", "children": [{"name": "Book", "parent": "Middle"}]}]})",
         ": /Shelf/Middle: parent: no such child"},
        {"a root names a parent", R"({"objects": [{"name": "Book", "parent": "Top"}]})",
         ": /: parent: only a child entry can name a place below its parent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one engine and one sink, so old records are dropped to let each case
        // expect exactly one.
        sink->clear();
        e->addSceneText(c.name, c.text);
        EXPECT_FALSE(e->LoadSceneNow(c.name));
        ASSERT_EQ(sink->records().size(), 1u);
        EXPECT_NE(sink->records()[0].text.find(c.message), std::string::npos) << sink->records()[0].text;
    }
}

// The same missing Switch that makes a scene load fail is milder here: Instantiate still returns
// the copy, with the field empty and the reason logged.
TEST_F(Templates, RunTimeCopyWithoutTheSceneObjectLogsAndLeavesTheFieldEmpty) {
    e->addSceneText("Empty", R"({"objects": []})");
    ASSERT_TRUE(e->LoadSceneNow("Empty"));
    SceneObject& lamp = e->Instantiate(*e->Template("Lamp"));
    EXPECT_EQ(lamp.GetComponent<Linker>()->target.get(), nullptr);
    // The list in Lamp names the missing Switch too, so more than one record may follow; the test
    // fixes only the first, which is for the single field.
    ASSERT_FALSE(sink->records().empty());
    EXPECT_EQ(sink->records()[0].text, "Instantiate: /Lamp: Linker.target: no object '/Switch' in the scene");
}

}  // namespace
