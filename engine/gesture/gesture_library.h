#pragma once
// The pattern set of an engine and the recognizer over it, shared by every drawing surface and
// pattern preview. The set is loaded once, on first use, from the figure files in
// <assets>/figures (see pattern_set.h). Each file that is refused logs one "Gesture: figure not
// loaded: ..." error and is left out; a folder that cannot be read leaves the set empty, so every
// figure is then the empty result.
//
// Install: GestureLibrary::install(engine). Tests may hand it a set with setPatterns().

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/service.h"
#include "engine/gesture/pattern_set.h"
#include "engine/gesture/recognizer.h"

namespace engine::gesture {

class GestureLibrary final : public Service {
public:
    explicit GestureLibrary(Engine& engine, RecognizerSettings settings = {});
    ~GestureLibrary() override;
    // Adds the service, or returns the one already installed.
    static GestureLibrary& install(Engine& engine);

    // Replaces the set (and so the recognizer); the figure folder is then never read.
    void setPatterns(PatternSet patterns);
    [[nodiscard]] const PatternSet& patterns();
    [[nodiscard]] const Recognizer& recognizer();
    // The pattern with this exact id, or null.
    [[nodiscard]] PatternHandle find(std::string_view id);

private:
    void ensureLoaded();
    RecognizerSettings settings_;
    std::optional<Recognizer> recognizer_;
};

}  // namespace engine::gesture
