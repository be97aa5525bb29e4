#pragma once
// Audio: loads clips, plays AudioSources and keeps the listener volume. Window builds
// (EngineConfig::headless false) play through the sound device; headless runs, and window runs
// without a device (one log line says so), are silent. Either way playback is timed by the clip's
// length on game time, advanced at the start of each frame, so isPlaying reads the same with or
// without sound. Install with `AudioService::install(engine)`.

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/service.h"

namespace engine {

class AudioSource;

class AudioService final : public Service {
public:
    explicit AudioService(Engine& engine);
    ~AudioService() override;
    static AudioService& install(Engine& engine);

    [[nodiscard]] float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);
    // True when sound reaches a device.
    [[nodiscard]] bool audible() const;

    // Seconds of the clip, loading it on first use; negative (and a logged error, once per name)
    // when it cannot be loaded.
    [[nodiscard]] double clipLength(const AudioClip& clip);
    // A generated sine tone under `name` (tests, tools).
    void addTone(std::string name, float hertz, float seconds, float amplitude = 0.5f);

    void frame(FramePhase phase) override;

private:
    friend class AudioSource;
    struct Impl;
    void start(AudioSource& source);
    void stop(AudioSource& source);
    void refreshVolume(AudioSource& source);

    std::unique_ptr<Impl> impl_;
    float listenerVolume_ = 1.0f;
};

}  // namespace engine
