#include "app/session.h"

#include <filesystem>

#include "game/game_types.h"

namespace app {

namespace fs = std::filesystem;

Session::Session(const SessionOptions& options) : engine_(std::make_unique<engine::Engine>(engineConfig(options))) {}

std::unique_ptr<Session> Session::start(const SessionOptions& options,
                                        const std::vector<std::shared_ptr<engine::LogSink>>& sinks,
                                        std::string& error) {
    const fs::path assets = options.assets.empty() ? findAssets() : options.assets;
    std::error_code ec;
    if (!fs::is_regular_file(assets / "project.json", ec)) {
        error = "no project.json in " + assets.string();
        return nullptr;
    }
    game::resetProcessState();
    SessionOptions resolved = options;
    resolved.assets = assets;
    std::unique_ptr<Session> session(new Session(resolved));
    engine::Engine& engine = session->engine();
    for (const auto& sink : sinks) engine.log().addSink(sink);
    installServices(engine, resolved);
    // Scene loads are runner lines of the trace, in the window as headless, so the two compare.
    (void)engine.sceneLoaded.subscribe([&engine](const std::string& name, int index) {
        engine.log().runner("scene loaded \"" + name + "\" (index " + std::to_string(index) + ")");
    });
    return session;
}

std::string Session::sceneToStart(const std::string& name) const { return name.empty() ? engine_->sceneName(0) : name; }

bool Session::loadScene(const std::string& name, std::string& error) {
    const std::string scene = sceneToStart(name);
    // A scratch scene (a file under scenes/ that no level list names) joins the end of the build
    // list for this session, so it can reload itself like a level.
    if (!scene.empty() && engine_->sceneIndex(scene) < 0) {
        const auto file = engine_->assetPath("scenes/" + scene + ".json");
        std::error_code ec;
        if (scene.find_first_of("/\\") == std::string::npos && std::filesystem::is_regular_file(file, ec))
            engine_->addScene(scene, file);
    }
    if (scene.empty() || engine_->sceneIndex(scene) < 0) {
        std::string known;
        for (int i = 0; i < engine_->sceneCount(); ++i) known += (i ? ", " : "") + engine_->sceneName(i);
        error = "no scene \"" + scene + "\" in the build list of " + config().assetsDir.string() + " (" +
                (known.empty() ? "it is empty" : "it has " + known) + ")";
        return false;
    }
    if (!engine_->LoadSceneNow(scene)) {
        error = "the scene \"" + scene + "\" could not be loaded";
        return false;
    }
    return true;
}

}  // namespace app
