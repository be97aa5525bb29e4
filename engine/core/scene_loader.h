#pragma once
// The loader: builds the objects of scene and template files, staged outside the scene (see
// world.h), checking the whole file first; and the store of templates, each loaded on first use
// and never part of the scene. The file format is described in scene_loader.cpp.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/world.h"

namespace engine {

class Engine;
struct CloneMap;

// The deepest nesting of objects a scene or template file may build (a root is level 1); deeper
// files are refused rather than recursing without bound.
inline constexpr int kMaxSceneDepth = 100;

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // The objects of a scene or template document ({"objects": [...]} or {"object": {...}}),
    // staged. On error nothing is returned and nothing of the file stays; `error` names the file,
    // the object path and the field.
    [[nodiscard]] StagedObjects build(const nlohmann::json& doc, std::string_view source, std::string& error);

    // The root of templates/<name>.json, loaded on first use; nullptr with the reason in `error`.
    [[nodiscard]] std::shared_ptr<SceneObject> templateShared(std::string_view name, std::string& error);
    // The same, the reason logged.
    [[nodiscard]] SceneObject* Template(std::string_view name);

    // Reads the fields of `original` (a template) that name the scene ("scene:/Path") on its copy
    // made at run time, against the scene then active; an object missing there is a logged error.
    void bindToScene(const SceneObject& original, const CloneMap& map);

private:
    struct BuildContext;
    struct SceneBindings;
    SceneObject* buildObject(const nlohmann::json& j, SceneObject* parent, const std::string& parentPath, int depth,
                             BuildContext& ctx);
    // `deferred` is set while a template file is built: its fields that name the scene wait there,
    // to be read wherever the template is instanced.
    [[nodiscard]] StagedObjects build(const nlohmann::json& doc, std::string_view source, std::string& error,
                                      SceneBindings* deferred);

    Engine& engine_;
    std::unordered_map<std::string, StagedObjects> templates_;
    std::unordered_map<const SceneObject*, std::shared_ptr<SceneBindings>> sceneBindings_;  // by template root
    std::set<std::string, std::less<>> loading_;  // templates being built: one that includes itself is a cycle
};

}  // namespace engine
