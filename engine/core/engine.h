#pragma once
// The engine: the owner of the frame and of a session's parts. It runs the frame, keeps time, and
// owns the world of objects (world.h), the build list and scene loads (scenes.h), the loader and
// its templates (scene_loader.h), the services, and the shared state (types, layers, settings
// store, log, random generator, scheduler of routines and calls). The scene calls that game code
// makes (Find, Instantiate, Destroy, LoadScene, ...) are forwarded to the part that does them.
//
// One step(dt) runs one frame:
//   1 input   2 physics (fixed 0.02 s steps, then contacts)   3 pending Start hooks
//   4 Update (creation order)   5 routines waiting for a frame or seconds   6 due scheduled calls
//   7 tweens   8 LateUpdate, then rendering   9 routines waiting for the end of the frame
//   10 due removals, then a requested scene load.

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/scene_query.h"
#include "engine/core/scenes.h"
#include "engine/core/scheduler.h"
#include "engine/core/service.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

class SceneLoader;
class TypeRegistry;

struct EngineConfig {
    std::filesystem::path assetsDir{};   // scenes/, templates/, project.json; empty: no assets
    std::filesystem::path profileDir{};  // the player's data folder; empty: settings kept in memory
    uint64_t seed = 1;
    bool headless = true;
    // The component types scene files and the runner may name; empty: a registry of the
    // engine's own, to which a test adds what it needs.
    std::shared_ptr<TypeRegistry> types{};
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Frame and time ---------------------------------------------------------------------
    void step(float frameSeconds);
    [[nodiscard]] const Time& time() const { return time_; }
    [[nodiscard]] float deltaTime() const { return time_.deltaTime; }
    [[nodiscard]] float timeScale() const { return time_.timeScale; }
    void setTimeScale(float scale);
    [[nodiscard]] bool inFrame() const { return inFrame_; }

    // --- The parts ----------------------------------------------------------------------------
    [[nodiscard]] World& world() { return world_; }
    [[nodiscard]] const World& world() const { return world_; }
    [[nodiscard]] Scenes& scenes() { return scenes_; }
    [[nodiscard]] SceneLoader& loader() { return *loader_; }

    // --- Objects (the world) ------------------------------------------------------------------
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) {
        return world_.CreateObject(std::move(name), parent);
    }
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr) {
        return world_.Instantiate(original, parent, nullptr, nullptr);
    }
    SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                             SceneObject* parent = nullptr) {
        return world_.Instantiate(original, parent, &position, &rotation);
    }
    void Destroy(SceneObject& object, float delay = 0.0f) { world_.Destroy(object, delay); }
    void Destroy(Component& component) { world_.Destroy(component); }
    void DestroyImmediate(SceneObject& object) { world_.DestroyImmediate(object); }
    void KeepAlive(SceneObject& object) { world_.KeepAlive(object); }
    [[nodiscard]] const std::vector<SceneObject*>& roots() const { return world_.roots(); }
    [[nodiscard]] size_t objectCount() const { return world_.objectCount(); }

    // --- Finding (scene_query.h) --------------------------------------------------------------
    [[nodiscard]] SceneObject* Find(std::string_view nameOrPath, bool includeInactive = false) const {
        return query::find(world_, nameOrPath, includeInactive);
    }
    [[nodiscard]] SceneObject* FindWithTag(std::string_view tag) const { return query::findWithTag(world_, tag); }
    [[nodiscard]] std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const {
        return query::findAllWithTag(world_, tag);
    }
    template <class T>
    [[nodiscard]] T* FindFirst(bool includeInactive = false) const {
        return query::findFirst<T>(world_, includeInactive);
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindAll(bool includeInactive = false) const {
        return query::findAll<T>(world_, includeInactive);
    }
    [[nodiscard]] std::vector<Component*> FindByTypeName(std::string_view type) const {
        return query::findByTypeName(world_, *types_, type);
    }
    bool visitScene(bool includeInactive, const std::function<bool(const SceneObject&)>& visitor) const {
        return query::visit(world_, includeInactive, visitor);
    }

    // --- Templates (the loader) ---------------------------------------------------------------
    // The root of templates/<name>.json, loaded on first use; nullptr (and a logged error) when it
    // is missing or broken.
    [[nodiscard]] SceneObject* Template(std::string_view name);
    [[nodiscard]] std::shared_ptr<SceneObject> templateShared(std::string_view name, std::string& error);

    // --- Scenes (scenes.h) --------------------------------------------------------------------
    void addScene(std::string name, std::filesystem::path file) { scenes_.addScene(std::move(name), std::move(file)); }
    void addSceneText(std::string name, std::string jsonText) {
        scenes_.addSceneText(std::move(name), std::move(jsonText));
    }
    [[nodiscard]] int sceneCount() const { return scenes_.sceneCount(); }
    [[nodiscard]] std::string sceneName(int index) const { return scenes_.sceneName(index); }
    [[nodiscard]] int sceneIndex(std::string_view name) const { return scenes_.sceneIndex(name); }
    bool LoadScene(std::string_view name) { return scenes_.LoadScene(name); }
    bool LoadScene(int index) { return scenes_.LoadScene(index); }
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name) { return scenes_.LoadSceneAsync(name); }
    bool LoadSceneNow(std::string_view name) { return scenes_.LoadSceneNow(name); }
    [[nodiscard]] const std::string& activeSceneName() const { return scenes_.activeSceneName(); }
    [[nodiscard]] int activeSceneIndex() const { return scenes_.activeSceneIndex(); }
    Event<const std::string&, int>& sceneLoaded;  // name, index; after the objects' Awake/OnEnable

    // --- Services and shared state ----------------------------------------------------------
    template <class S, class... Args>
    S& addService(Args&&... args) {
        auto s = std::make_unique<S>(*this, std::forward<Args>(args)...);
        S& ref = *s;
        services_.push_back(std::move(s));
        serviceByType_[typeid(S)] = &ref;
        return ref;
    }
    template <class S>
    [[nodiscard]] S* service() const {
        auto it = serviceByType_.find(typeid(S));
        return it == serviceByType_.end() ? nullptr : static_cast<S*>(it->second);
    }
    // Tells every service that a new scene's objects were created and activated.
    void notifySceneLoaded();
    // Per-engine bookkeeping of a module with no frame work of its own (the enabled cameras, say):
    // made on first use, gone with the engine after its objects.
    template <class T>
    T& bookkeeping() {
        auto& slot = bookkeeping_[typeid(T)];
        if (!slot) slot = std::shared_ptr<void>(std::make_shared<T>());
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    [[nodiscard]] T* findBookkeeping() const {
        auto it = bookkeeping_.find(typeid(T));
        return it == bookkeeping_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    [[nodiscard]] TypeRegistry& types() const { return *types_; }
    [[nodiscard]] LayerTable& layers() { return layers_; }
    [[nodiscard]] const LayerTable& layers() const { return layers_; }
    [[nodiscard]] SettingsStore& prefs() { return *prefs_; }
    [[nodiscard]] Log& log() { return log_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
    [[nodiscard]] const EngineConfig& config() const { return config_; }
    // The project file (assets/project.json), or an empty object.
    [[nodiscard]] const nlohmann::json& project() const { return *project_; }
    [[nodiscard]] std::filesystem::path assetPath(std::string_view relative) const;

    // Ends the session: removes every object (running their hooks) and saves the settings store.
    void shutdown();

    // The path of an object for messages and reference fields: "/Root/Child".
    [[nodiscard]] static std::string pathOf(const SceneObject& o) { return o.path(); }

private:
    void loadProject();

    EngineConfig config_;
    std::shared_ptr<TypeRegistry> types_;
    std::unique_ptr<nlohmann::json> project_;
    Time time_;
    Log log_;
    Random random_;
    LayerTable layers_;
    std::unique_ptr<SettingsStore> prefs_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, Service*> serviceByType_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> bookkeeping_;
    // After the services, so the objects (and templates) go before the services they may use.
    World world_;
    Scenes scenes_;
    std::unique_ptr<SceneLoader> loader_;
    bool inFrame_ = false;
    bool shutDown_ = false;
};

}  // namespace engine
