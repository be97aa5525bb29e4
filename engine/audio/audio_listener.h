#pragma once
// The global listener volume (0..1) that scales every source of an engine; kept by its
// AudioService (1 when none is installed).

namespace engine {

class Engine;

struct AudioListener {
    [[nodiscard]] static float volume(const Engine& engine);
    static void setVolume(Engine& engine, float volume);
};

}  // namespace engine
