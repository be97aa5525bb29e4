#include "engine/core/scenes.h"

#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/json_document.h"
#include "engine/core/scene_loader.h"

namespace engine {

namespace fs = std::filesystem;

struct Scenes::PendingLoad {
    int index = -1;
    std::shared_ptr<SceneLoadOperation> op;                    // background loads only
    std::shared_future<std::optional<nlohmann::json>> parsed;  // background loads only
    int64_t requestFrame = 0;
};

namespace {

// The scene's document, or nullopt with the reason in `error`.
std::optional<nlohmann::json> readDocument(const std::string& name, const fs::path& file, const std::string& text,
                                           std::string& error) {
    std::string why;
    std::optional<nlohmann::json> doc;
    if (!text.empty() || file.empty()) {
        doc = parseJsonDocument(text, why);
    } else {
        std::ifstream in(file);
        if (!in) {
            error = file.string() + ": cannot open the scene file of '" + name + "'";
            return std::nullopt;
        }
        doc = parseJsonDocument(in, why);
    }
    if (!doc) error = (file.empty() ? name : file.string()) + ": " + why;
    return doc;
}

}  // namespace

Scenes::Scenes(Engine& engine) : engine_(engine) {}

Scenes::~Scenes() = default;

void Scenes::addScene(std::string name, fs::path file) {
    scenes_.push_back(Entry{std::move(name), std::move(file), {}});
}

void Scenes::addSceneText(std::string name, std::string jsonText) {
    scenes_.push_back(Entry{std::move(name), {}, std::move(jsonText)});
}

std::string Scenes::sceneName(int index) const {
    return index >= 0 && index < sceneCount() ? scenes_[static_cast<size_t>(index)].name : std::string{};
}

int Scenes::sceneIndex(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Scenes::indexOrLog(std::string_view name) const {
    const int index = sceneIndex(name);
    if (index < 0)
        engine_.log().error("Scene: '" + std::string(name) + "' is not in the build list; the current scene stays");
    return index;
}

bool Scenes::LoadScene(std::string_view name) {
    const int index = indexOrLog(name);
    return index >= 0 && LoadScene(index);
}

bool Scenes::LoadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        engine_.log().error("Scene: index " + std::to_string(index) + " is not in the build list (" +
                            std::to_string(sceneCount()) + " scenes); the current scene stays");
        return false;
    }
    pending_ = std::make_unique<PendingLoad>();
    pending_->index = index;
    pending_->requestFrame = engine_.time().frameCount;
    return true;
}

std::shared_ptr<SceneLoadOperation> Scenes::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = std::string(name);
    const int index = indexOrLog(name);
    if (index < 0) {
        op->isDone = true;
        op->failed = true;
        return op;
    }
    // Reading and parsing the file runs on a worker thread; the objects are made on the game
    // thread at the end of a frame, once the text is ready.
    const Entry entry = scenes_[static_cast<size_t>(index)];
    auto parsed = std::async(std::launch::async, [entry]() -> std::optional<nlohmann::json> {
                      std::string ignored;  // named again on the game thread if it fails
                      return readDocument(entry.name, entry.file, entry.text, ignored);
                  }).share();
    pending_ = std::make_unique<PendingLoad>();
    pending_->index = index;
    pending_->op = op;
    pending_->parsed = parsed;
    pending_->requestFrame = engine_.time().frameCount;
    return op;
}

bool Scenes::LoadSceneNow(std::string_view name) {
    const int index = indexOrLog(name);
    if (index < 0) return false;
    pending_.reset();
    return perform(index, nullptr);
}

void Scenes::cancelLoad() { pending_.reset(); }

void Scenes::processLoad() {
    if (!pending_) return;
    PendingLoad& p = *pending_;
    if (!p.op) {
        const int index = p.index;
        pending_.reset();
        perform(index, nullptr);
        return;
    }
    // The file is read on a worker thread during the frame of the request; the new scene comes
    // in at the end of the following frame (waiting for the worker then if need be), so a run's
    // trace does not depend on how fast the disk was.
    if (p.requestFrame == engine_.time().frameCount) {
        p.op->progress = 0.5f;
        return;
    }
    p.parsed.wait();
    p.op->progress = 0.9f;
    if (!p.op->allowSceneActivation) return;
    const std::unique_ptr<PendingLoad> load = std::move(pending_);
    const bool ok = perform(load->index, load.get());
    load->op->failed = !ok;
    load->op->isDone = true;
    load->op->progress = 1.0f;
}

bool Scenes::perform(int index, const PendingLoad* background) {
    const Entry& entry = scenes_[static_cast<size_t>(index)];
    std::string error;
    std::optional<nlohmann::json> read;
    const nlohmann::json* doc = nullptr;
    if (background && background->parsed.get()) {
        doc = &*background->parsed.get();
    } else {
        read = readDocument(entry.name, entry.file, entry.text, error);
        if (!read) {
            engine_.log().error("Scene: " + error + (background ? "" : "; the current scene stays"));
            return false;
        }
        doc = &*read;
    }
    const std::string source = entry.file.empty() ? entry.name : entry.file.string();
    StagedObjects built = engine_.loader().build(*doc, source, error);
    if (!error.empty()) {
        engine_.log().error("Scene: " + error + "; the current scene stays");
        return false;
    }
    // Unload: every object not kept alive across loads goes, running its hooks.
    engine_.world().unloadScene();
    activeName_ = entry.name;
    activeIndex_ = index;
    engine_.world().adopt(built);
    engine_.notifySceneLoaded();
    loaded.raise(activeName_, activeIndex_);
    return true;
}

}  // namespace engine
