#include "engine/gesture/gesture_library.h"

#include "engine/core/engine.h"

namespace engine::gesture {

GestureLibrary::GestureLibrary(Engine& engine, RecognizerSettings settings) : Service(engine), settings_(settings) {}

GestureLibrary::~GestureLibrary() = default;

GestureLibrary& GestureLibrary::install(Engine& engine) {
    if (auto* library = engine.service<GestureLibrary>()) return *library;
    return engine.addService<GestureLibrary>();
}

void GestureLibrary::setPatterns(PatternSet patterns) { recognizer_.emplace(std::move(patterns), settings_); }

void GestureLibrary::ensureLoaded() {
    if (recognizer_) return;
    // Loaded lazily: a scene without a surface or preview never pays for the figure files.
    // A refused file costs its own figure; the others still work.
    PatternSetLoad load = LoadPatternDirectory(engine().assetPath("figures"));
    for (const std::string& error : load.errors) engine().log().error("Gesture: figure not loaded: " + error);
    recognizer_.emplace(std::move(load.set), settings_);
}

const PatternSet& GestureLibrary::patterns() {
    ensureLoaded();
    return recognizer_->patterns();
}

const Recognizer& GestureLibrary::recognizer() {
    ensureLoaded();
    return *recognizer_;
}

PatternHandle GestureLibrary::find(std::string_view id) { return patterns().Find(id); }

}  // namespace engine::gesture
