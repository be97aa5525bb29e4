// The component types a session knows: their defaults survive the field codecs, and the game
// prints a reference of them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/setup.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_reference.h"
#include "engine/core/type_registry.h"

namespace {

engine::FieldContext noScene(const engine::TypeRegistry& types) {
    engine::FieldContext ctx;
    ctx.resolve = [](std::string_view path, std::string& err) -> std::shared_ptr<engine::SceneObject> {
        err = "no scene to resolve '" + std::string(path) + "'";
        return nullptr;
    };
    ctx.pathOf = [](const engine::SceneObject& o) { return o.path(); };
    ctx.types = &types;
    return ctx;
}

}  // namespace

// A field whose type has no codec does not compile; one whose codec cannot read back what it
// writes fails here, for every engine and game type.
TEST(Types, EveryDefaultWritesAndReadsBackThroughTheFieldCodecs) {
    const auto types = app::allTypes();
    const auto ctx = noScene(*types);
    int fields = 0;
    for (const engine::TypeInfo* t : types->all()) {
        if (!t->create) continue;  // a base type: its fields are checked through the types that inherit them
        const auto written = t->create();
        const auto read = t->create();
        for (const auto& f : t->fields) {
            SCOPED_TRACE(t->name + "." + f.info.name);
            nlohmann::json value;
            f.info.write(f.castConst(*written), value, ctx);
            std::string error;
            ASSERT_TRUE(f.info.read(f.cast(*read), value, ctx, error)) << value.dump() << ": " << error;
            nlohmann::json again;
            f.info.write(f.castConst(*read), again, ctx);
            EXPECT_EQ(again, value);
            EXPECT_FALSE(f.info.label(types.get()).empty());
            ++fields;
        }
    }
    EXPECT_GT(fields, 0);
}

TEST(Types, TheReferenceListsEachTypeWithFieldTypesDefaultsAndOperations) {
    const auto types = app::allTypes();
    const std::string text = engine::typeReference(*types);
    std::vector<std::string> lines;  // runs of spaces collapsed, leading ones kept as one
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(std::regex_replace(l, std::regex(" +"), " "));
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    for (const char* expected : {
             "Collider (a base type, not placed on its own)",
             "CapsuleCollider : Collider",
             " axis one of X|Y|Z = \"Y\"",
             " angularDrag float = 0.05",
             " points list of vec3 = []",
             " connectedBody ref RigidBody = null",
             " onClick list of {target: ref object, component: string, operation: string, argument: string} = []",
             " operations: SetTrigger(text) ResetTrigger(text) Play(text)",
             "GameManager",
             " rewards list of int = [50, 60, 70, 80, 100, 120, 200]",
         })
        EXPECT_TRUE(has(expected)) << expected << "\n--- reference ---\n" << text;
    for (const engine::TypeInfo* t : types->all()) EXPECT_NE(text.find("\n" + t->name), std::string::npos) << t->name;
    EXPECT_EQ(text.find("::"), std::string::npos) << "a field names an unregistered C++ type";
}
