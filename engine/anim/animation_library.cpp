/*
 * Turns controller names into parsed controllers and keeps each outcome in one map, so a later
 * lookup needs no file access. find fills the map from files on demand, while addText puts parsed
 * text there and replaces what was cached. Ownership is shared, so an Animator that holds a
 * replaced controller keeps the old one alive.
 */
#include "engine/anim/animation_library.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace engine {

AnimationLibrary& AnimationLibrary::install(Engine& engine) {
    if (auto* s = engine.service<AnimationLibrary>()) return *s;
    return engine.addService<AnimationLibrary>();
}

std::shared_ptr<const AnimatorController> AnimationLibrary::find(std::string_view name) {
    if (auto it = controllers_.find(std::string(name)); it != controllers_.end()) return it->second;
    std::shared_ptr<const AnimatorController> result;
    const auto file = engine().assetPath("animation/" + std::string(name) + ".json");
    std::ifstream in(file);
    if (!in) {
        engine().log().error("Animator: controller '" + std::string(name) + "' not found (" + file.string() + ")");
    } else {
        // The false argument turns exceptions off: bad JSON gives a discarded value, which the
        // next line tests.
        auto doc = nlohmann::json::parse(in, nullptr, false);
        std::string error = doc.is_discarded() ? "not valid JSON" : "";
        if (error.empty()) result = AnimatorController::parse(doc, std::string(name), error);
        if (!result) engine().log().error("Animator: " + file.string() + ": " + error);
    }
    // Failures are stored as null too, so the next find returns from the map without reading or
    // logging again.
    controllers_[std::string(name)] = result;
    return result;
}

bool AnimationLibrary::addText(std::string name, std::string_view jsonText) {
    auto doc = nlohmann::json::parse(jsonText, nullptr, false);
    std::string error = doc.is_discarded() ? "not valid JSON" : "";
    std::shared_ptr<AnimatorController> c;
    if (error.empty()) c = AnimatorController::parse(doc, name, error);
    if (!c) {
        engine().log().error("Animator: controller '" + name + "': " + error);
        return false;
    }
    // Bad text has returned by now, so it leaves an earlier entry in place.
    controllers_[std::move(name)] = std::move(c);
    return true;
}

}  // namespace engine
