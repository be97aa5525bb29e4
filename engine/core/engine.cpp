/*
 * Builds the engine's parts, reads the project file and advances the game one frame at a time.
 * Each step updates the clock first, then runs services, components and the scheduler in a fixed
 * order that game code can rely on. Removals and scene loads are processed near the end of the
 * step, after the hooks and routines of that frame. Shutdown cancels a pending load, clears the
 * world and saves changed settings.
 */
#include "engine/core/engine.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/scene_loader.h"
#include "engine/core/type_registry.h"

namespace engine {

namespace fs = std::filesystem;

Engine::Engine(EngineConfig config)
    : sceneLoaded(scenes_.loaded),
      config_(std::move(config)),
      types_(config_.types ? config_.types : std::make_shared<TypeRegistry>()),
      project_(std::make_unique<nlohmann::json>(nlohmann::json::object())),
      random_(config_.seed),
      scheduler_(time_),
      world_(*this),
      scenes_(*this),
      loader_(std::make_unique<SceneLoader>(*this)) {
    // Set before the settings and the project are loaded, so errors logged there already have a
    // clock.
    log_.setClock([this] { return std::make_pair(time_.frameCount, time_.time); });
    prefs_ = std::make_unique<SettingsStore>(
        config_.profileDir.empty() ? fs::path{} : config_.profileDir / "prefs.json", log_);
    loadProject();
}

Engine::~Engine() { shutdown(); }

void Engine::shutdown() {
    // The destructor calls this too, so an explicit earlier shutdown must make the second call do
    // nothing.
    if (shutDown_) return;
    shutDown_ = true;
    scenes_.cancelLoad();
    world_.clear();
    if (prefs_->dirty()) prefs_->Save();
}

void Engine::loadProject() {
    // No assets folder or no project file is a valid setup: the project stays an empty object.
    if (config_.assetsDir.empty()) return;
    const fs::path file = config_.assetsDir / "project.json";
    std::ifstream in(file);
    if (!in) return;
    nlohmann::json& project = *project_;
    try {
        project = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        log_.error("Project: " + file.string() + " is not valid JSON: " + e.what());
        project = nlohmann::json::object();
        return;
    }
    if (auto it = project.find("layers"); it != project.end() && it->is_object()) {
        for (auto l = it->begin(); l != it->end(); ++l) {
            // Caught per entry, so a key that is not a number or a name that is not a string costs
            // only that layer.
            try {
                layers_.setName(std::stoi(l.key()), l.value().get<std::string>());
            } catch (const std::exception&) {
                log_.error("Project: bad layer entry '" + l.key() + "'");
            }
        }
    }
    if (auto it = project.find("scenes"); it != project.end() && it->is_array()) {
        for (const auto& s : *it) {
            if (!s.is_string()) continue;
            const auto name = s.get<std::string>();
            scenes_.addScene(name, config_.assetsDir / "scenes" / (name + ".json"));
        }
    }
}

fs::path Engine::assetPath(std::string_view relative) const { return config_.assetsDir / fs::path(relative); }

void Engine::setTimeScale(float scale) {
    // Written as a negation so that NaN, which fails every comparison, is rejected too; the old
    // scale stays.
    if (!(scale >= 0.0f) || scale > 100.0f) {
        log_.error("Time: time scale " + std::to_string(scale) + " is out of range [0, 100]");
        return;
    }
    time_.timeScale = scale;
}

SceneObject* Engine::Template(std::string_view name) { return loader_->Template(name); }

std::shared_ptr<SceneObject> Engine::templateShared(std::string_view name, std::string& error) {
    return loader_->templateShared(name, error);
}

void Engine::notifySceneLoaded() {
    for (auto& s : services_) s->sceneLoaded();
}

void Engine::step(float frameSeconds) {
    // Negative and NaN frame times count as zero: the frame still runs, but time stands still.
    if (!(frameSeconds >= 0.0f)) frameSeconds = 0.0f;
    inFrame_ = true;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = frameSeconds;
    time_.unscaledTime += frameSeconds;
    // Game time is scaled and unscaled time is not: a 0.02 s frame at scale 0.5 adds 0.01 to time
    // and 0.02 to unscaledTime.
    time_.deltaTime = frameSeconds * time_.timeScale;
    time_.time += time_.deltaTime;

    for (auto& s : services_) s->frame(FramePhase::Input);
    for (auto& s : services_) s->frame(FramePhase::Physics);
    // Starts come before updates, so a component's Start has run before its first Update.
    world_.runStarts();
    world_.runUpdates();
    scheduler_.resumeFrameWaits();
    scheduler_.runDueCalls();
    for (auto& s : services_) s->frame(FramePhase::Tweens);
    // After routines, due calls and tweens, so LateUpdate sees what they moved and Render sees the
    // result.
    world_.runLateUpdates();
    for (auto& s : services_) s->frame(FramePhase::Render);
    scheduler_.resumeEndOfFrameWaits();
    world_.processRemovals();
    scenes_.processLoad();
    inFrame_ = false;
    world_.endFrame();
    prefs_->saveIfChanged();  // a kill loses at most the frame it lands in
}

}  // namespace engine
