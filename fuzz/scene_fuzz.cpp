// The scene and template loader on any text, with every engine and game type and the game's
// templates at hand. A file is either loaded or refused; a refused one leaves the standing scene
// exactly as it was. The same text, read as a template, is built, copied into the scene and
// played for a frame.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "app/setup.h"
#include "engine/core/engine.h"
#include "engine/core/json_document.h"
#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"
#include "fuzz_check.h"

namespace {

constexpr const char* kStanding = R"({"objects": [{"name": "Standing", "children": [{"name": "Child"}]}]})";

const std::shared_ptr<engine::TypeRegistry>& types() {
    static const auto all = app::allTypes();
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::SessionOptions session;
    session.assets = SPELLWALK_SOURCE_DIR "/assets";
    engine::Engine engine(app::engineConfig(session));
    app::installServices(engine, session);
    engine.addSceneText("Standing", kStanding);
    engine.addSceneText("Fuzz", text);
    FUZZ_CHECK(engine.LoadSceneNow("Standing"), "the standing scene loads");
    const size_t standing = engine.world().objectCount();

    if (engine.LoadSceneNow("Fuzz")) {
        engine.step(1.0f / 60.0f);
    } else {
        FUZZ_CHECK(engine.activeSceneName() == "Standing", "a refused file leaves the scene that stands");
        FUZZ_CHECK(engine.world().objectCount() == standing, "nothing of a refused file stays");
        FUZZ_CHECK(engine.Find("/Standing/Child") != nullptr, "the standing scene is untouched");
    }

    // As a template file is read: with the nesting limit.
    std::string notJson;
    if (const auto doc = engine::parseJsonDocument(text, notJson)) {
        std::string error;
        engine::StagedObjects built = engine.loader().build(*doc, "fuzz template", error);
        FUZZ_CHECK(error.empty() || built.roots.empty(), "a refused build gives no objects");
        if (built.roots.size() == 1) {
            engine.world().markTemplate(*built.roots.front());
            engine.Instantiate(*built.roots.front());
            engine.step(1.0f / 60.0f);
        }
    }
    engine.shutdown();
    return 0;
}
