/*
 * Keeps the logical screen, its size and its insets, as an engine service, and derives the safe
 * area from it. Screen::install merges the project's "screen" settings over the definition it is
 * given and then adds the service. safeAreaOf works on a plain definition, so code without the
 * service can use it together with screenOf.
 */
#include "engine/screen/screen.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace engine {

namespace {

// Overwrites only the fields the project gives; the others keep the caller's values.
void readProjectScreen(const nlohmann::json& project, ScreenDef& def, Log& log) {
    auto it = project.find("screen");
    if (it == project.end()) return;
    if (!it->is_object()) {
        log.error("Screen: project \"screen\" must be an object; using the default screen");
        return;
    }
    // Converts to the type of the target, so a fraction is cut off for an integer field. A value
    // of the wrong type is logged and leaves the field alone.
    const auto number = [&](const nlohmann::json& j, const char* key, auto& out) {
        auto v = j.find(key);
        if (v == j.end()) return;
        if (!v->is_number()) {
            log.error(std::string("Screen: project screen \"") + key + "\" must be a number");
            return;
        }
        out = static_cast<std::remove_reference_t<decltype(out)>>(v->get<double>());
    };
    number(*it, "width", def.width);
    number(*it, "height", def.height);
    if (auto in = it->find("insets"); in != it->end() && in->is_object()) {
        number(*in, "left", def.insets.left);
        number(*in, "right", def.insets.right);
        number(*in, "top", def.insets.top);
        number(*in, "bottom", def.insets.bottom);
    }
}

}  // namespace

// Passing through setSize applies the minimum of 1 to the initial size too, whether it came from
// the project or the caller.
Screen::Screen(Engine& engine, ScreenDef def) : Service(engine), def_(def) { setSize(def.width, def.height); }

Screen& Screen::install(Engine& engine, ScreenDef def) {
    // A repeated call returns the existing screen and ignores the new definition.
    if (auto* s = engine.service<Screen>()) return *s;
    readProjectScreen(engine.project(), def, engine.log());
    return engine.addService<Screen>(def);
}

void Screen::setSize(int width, int height) {
    def_.width = std::max(1, width);
    def_.height = std::max(1, height);
}

ScreenRect Screen::safeArea() const { return safeAreaOf(def_); }

ScreenRect safeAreaOf(const ScreenDef& def) {
    const auto& in = def.insets;
    // Insets larger than the screen give a size of zero, not a negative one.
    const float w = std::max(0.0f, static_cast<float>(def.width) - in.left - in.right);
    const float h = std::max(0.0f, static_cast<float>(def.height) - in.top - in.bottom);
    // The origin is the lower left, so y is the bottom inset: 1000 by 500 with left 40, right 10,
    // top 20 and bottom 30 gives x 40, y 30, width 950 and height 450.
    return {in.left, in.bottom, w, h};
}

ScreenDef screenOf(const Engine& engine) {
    if (const auto* s = engine.service<Screen>()) return s->def();
    // Without an installed screen the caller gets the default definition.
    return {};
}

}  // namespace engine
