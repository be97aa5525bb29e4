#pragma once
// A sound player on a scene object. Play starts its clip from the beginning (again, if it was
// playing); it plays for the clip's length of game time (for ever when `loop`), then isPlaying
// turns false. Disabling the source or removing its object stops it; with playOnAwake it starts
// each time it becomes enabled. The heard volume is `volume` times the listener volume.

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& t);

    AudioClip clip;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1.0f;  // 0..1; changes apply to a playing sound at once

    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    [[nodiscard]] float time() const { return static_cast<float>(position_); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioService;
    bool playing_ = false;
    double position_ = 0.0;
    double length_ = 0.0;
    bool tracked_ = false;  // in the service's list of playing sources
    int voice_ = -1;        // back-end channel, -1: none
    float heard_ = -1.0f;   // volume last sent to the back-end
};

}  // namespace engine
