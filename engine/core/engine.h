#pragma once
// The engine: owns the scene objects, the frame, time, routines and scheduled calls, the build
// list of scenes, the settings store, the log, the random generator and the services.
//
// One step(dt) runs one frame:
//   1 input   2 physics (fixed 0.02 s steps, then contacts)   3 pending Start hooks
//   4 Update (creation order)   5 routines waiting for a frame or seconds   6 due scheduled calls
//   7 tweens   8 LateUpdate, then rendering   9 routines waiting for the end of the frame
//   10 due removals, then a requested scene load.

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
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
#include "engine/core/scheduler.h"
#include "engine/core/service.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

namespace engine {

// The deepest nesting of objects a scene or template file may build (a root is level 1); deeper
// files are refused rather than recursing without bound.
inline constexpr int kMaxSceneDepth = 100;

struct EngineConfig {
    std::filesystem::path assetsDir;   // scenes/, templates/, project.json; empty: no assets
    std::filesystem::path profileDir;  // the player's data folder; empty: settings kept in memory
    uint64_t seed = 1;
    bool headless = true;
    // The component types scene files and the runner may name; empty: a registry of the
    // engine's own, to which a test adds what it needs.
    std::shared_ptr<TypeRegistry> types;
};

// A background scene load: the file is read on a worker thread and the scene becomes active at
// the end of the frame after the request; isDone from then on.
struct SceneLoadOperation {
    std::string sceneName;
    bool isDone = false;
    bool failed = false;
    float progress = 0.0f;
    bool allowSceneActivation = true;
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

    // --- Objects ----------------------------------------------------------------------------
    // A new empty object, active, at the origin, under `parent` (or a root).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A copy of an object or template with its components and designer values; references inside
    // the copied hierarchy point to the copies. Awake and OnEnable run inside the call.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                             SceneObject* parent = nullptr);
    // Removes the object and its children at the end of this frame, or after `delay` seconds.
    void Destroy(SceneObject& object, float delay = 0.0f);
    void Destroy(Component& component);
    // Removes at once.
    void DestroyImmediate(SceneObject& object);
    // Keeps the object (its root) alive across scene loads.
    void KeepAlive(SceneObject& object);

    // Active objects only unless includeInactive; scene order (roots in order, depth first).
    [[nodiscard]] SceneObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    [[nodiscard]] SceneObject* FindWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    [[nodiscard]] T* FindFirst(bool includeInactive = false) const {
        T* found = nullptr;
        visitScene(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        visitScene(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Components whose registered type is `type` or derives from it, scene order, inactive too.
    [[nodiscard]] std::vector<Component*> FindByTypeName(std::string_view type) const;
    [[nodiscard]] const std::vector<SceneObject*>& roots() const { return roots_; }
    bool visitScene(bool includeInactive, const std::function<bool(const SceneObject&)>& visitor) const;
    [[nodiscard]] size_t objectCount() const { return owned_.size(); }

    // --- Templates ----------------------------------------------------------------------------
    // The root of templates/<name>.json, loaded on first use; nullptr (and a logged error) when it
    // is missing or broken.
    [[nodiscard]] SceneObject* Template(std::string_view name);
    [[nodiscard]] std::shared_ptr<SceneObject> templateShared(std::string_view name, std::string& error);

    // --- Scenes -------------------------------------------------------------------------------
    void addScene(std::string name, std::filesystem::path file);
    // A scene whose content is given as text (tests, tools); same rules as a file.
    void addSceneText(std::string name, std::string jsonText);
    [[nodiscard]] int sceneCount() const { return static_cast<int>(scenes_.size()); }
    [[nodiscard]] std::string sceneName(int index) const;
    [[nodiscard]] int sceneIndex(std::string_view name) const;  // -1 when not in the build list
    // Requests a load at the end of this frame; a name or index not in the build list is a logged
    // error and the current scene stays (false).
    bool LoadScene(std::string_view name);
    bool LoadScene(int index);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    // Loads at once, outside a frame (start-up, tests). False when the scene could not be loaded.
    bool LoadSceneNow(std::string_view name);
    [[nodiscard]] const std::string& activeSceneName() const { return activeName_; }
    [[nodiscard]] int activeSceneIndex() const { return activeIndex_; }
    Event<const std::string&, int> sceneLoaded;  // name, index; after the objects' Awake/OnEnable

    // Builds objects from a scene or template document without adding them to the scene. On error
    // returns an empty list with `error` naming the file, object path and field.
    std::vector<std::shared_ptr<SceneObject>> buildObjects(const nlohmann::json& doc, std::string_view source,
                                                           std::string& error);
    // Adds built objects to the scene as roots, in order, and runs their activation hooks.
    void adopt(const std::vector<std::shared_ptr<SceneObject>>& roots);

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

    [[nodiscard]] TypeRegistry& types() const { return *types_; }
    [[nodiscard]] LayerTable& layers() { return layers_; }
    [[nodiscard]] const LayerTable& layers() const { return layers_; }
    [[nodiscard]] SettingsStore& prefs() { return *prefs_; }
    [[nodiscard]] Log& log() { return log_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
    [[nodiscard]] const EngineConfig& config() const { return config_; }
    // The project file (assets/project.json), or an empty object.
    [[nodiscard]] const nlohmann::json& project() const { return project_; }
    [[nodiscard]] std::filesystem::path assetPath(std::string_view relative) const;

    // Ends the session: removes every object (running their hooks) and saves the settings store.
    void shutdown();

    // The path of an object for messages and reference fields: "/Root/Child".
    [[nodiscard]] static std::string pathOf(const SceneObject& o) { return o.path(); }

private:
    friend class SceneObject;
    friend class Component;

    struct PendingRemoval {
        std::weak_ptr<SceneObject> object;
        double dueAt;
    };
    struct PendingLoad {
        int index = -1;
        std::shared_ptr<SceneLoadOperation> op;
        std::shared_future<std::optional<nlohmann::json>> parsed;  // background loads
        int64_t requestFrame = 0;
    };

    void loadProject();
    void register_(SceneObject& o);
    void activateTree(SceneObject& o);
    void deactivateTree(SceneObject& o);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void attachComponent(SceneObject& o, std::shared_ptr<Component> c);
    void removeNow(SceneObject& o);
    void removeComponentNow(Component& c);
    void runStarts();
    void runUpdates(bool late);
    void processRemovals();
    void compactUpdateOrder();
    void processLoad();
    bool performLoad(int index, const nlohmann::json* preParsed);
    std::optional<nlohmann::json> readScene(int index, std::string& error) const;
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent, const glm::vec3* position,
                             const glm::quat* rotation);
    std::shared_ptr<SceneObject> clone(const SceneObject& original, CloneMap& map);
    void cloneFields(const CloneMap& map);
    std::shared_ptr<SceneObject> sharedOf(const SceneObject& o) const;
    void discard(SceneObject& o);
    struct BuildContext;
    std::shared_ptr<SceneObject> buildObject(const nlohmann::json& j, SceneObject* parent,
                                             const std::string& parentPath, int depth, BuildContext& ctx);

    EngineConfig config_;
    std::shared_ptr<TypeRegistry> types_;
    nlohmann::json project_ = nlohmann::json::object();
    Time time_;
    Log log_;
    Random random_;
    LayerTable layers_;
    std::unique_ptr<SettingsStore> prefs_;
    Scheduler scheduler_;

    std::unordered_map<const SceneObject*, std::shared_ptr<SceneObject>> owned_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> updateOrder_;
    bool updateOrderHasHoles_ = false;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    std::vector<PendingRemoval> removals_;
    std::vector<std::weak_ptr<Component>> componentRemovals_;
    std::vector<std::shared_ptr<void>> graveyard_;  // removed objects stay valid until frame end
    std::unordered_map<std::string, std::shared_ptr<SceneObject>> templates_;

    struct SceneEntry {
        std::string name;
        std::filesystem::path file;
        std::string text;
    };
    std::vector<SceneEntry> scenes_;
    std::string activeName_;
    int activeIndex_ = -1;
    std::optional<PendingLoad> pendingLoad_;

    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, Service*> serviceByType_;
    bool inFrame_ = false;
    bool shutDown_ = false;
};

}  // namespace engine
