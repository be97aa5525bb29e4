#pragma once
// The build list of scenes and scene loads. A load takes effect at the end of the frame in which
// it was requested: the new file is built whole first (a broken file leaves the current scene in
// place), then every object not kept alive across loads is removed and the new objects are
// created and activated in file order. A background load reads and parses the file on a worker
// thread and activates at the end of the frame after the request, so runs stay deterministic.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class Engine;

// A background scene load: the scene becomes active at the end of the frame after the request;
// isDone from then on.
struct SceneLoadOperation {
    std::string sceneName;
    bool isDone = false;
    bool failed = false;
    float progress = 0.0f;
    bool allowSceneActivation = true;
};

class Scenes {
public:
    explicit Scenes(Engine& engine);
    ~Scenes();
    Scenes(const Scenes&) = delete;
    Scenes& operator=(const Scenes&) = delete;

    // --- The build list ---------------------------------------------------------------------
    void addScene(std::string name, std::filesystem::path file);
    // A scene whose content is given as text (tests, tools); same rules as a file.
    void addSceneText(std::string name, std::string jsonText);
    [[nodiscard]] int sceneCount() const { return static_cast<int>(scenes_.size()); }
    [[nodiscard]] std::string sceneName(int index) const;
    [[nodiscard]] int sceneIndex(std::string_view name) const;  // -1 when not in the build list

    // --- Loads --------------------------------------------------------------------------------
    // Requests a load at the end of this frame; a name or index not in the build list is a logged
    // error and the current scene stays (false).
    bool LoadScene(std::string_view name);
    bool LoadScene(int index);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    // Loads at once, outside a frame (start-up, tests). False when the scene could not be loaded.
    bool LoadSceneNow(std::string_view name);
    // The end of a frame: carries out a requested load that is due.
    void processLoad();
    // Drops a requested load (the end of a session).
    void cancelLoad();

    [[nodiscard]] const std::string& activeSceneName() const { return activeName_; }
    [[nodiscard]] int activeSceneIndex() const { return activeIndex_; }
    Event<const std::string&, int> loaded;  // name, index; after the objects' Awake/OnEnable

private:
    struct Entry {
        std::string name;
        std::filesystem::path file;
        std::string text;
    };
    struct PendingLoad;

    // Builds and activates the scene: from `background`'s parsed document, or from its file.
    bool perform(int index, const PendingLoad* background);
    int indexOrLog(std::string_view name) const;

    Engine& engine_;
    std::vector<Entry> scenes_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::unique_ptr<PendingLoad> pending_;
};

}  // namespace engine
