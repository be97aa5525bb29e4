#pragma once
// A full-screen damage effect with a health of its own (only TriggerHealth changes it). A bloody
// frame grows more opaque as that health falls; at critical health it pulses and a heartbeat fades
// in while the listed sounds are lowered; each loss flashes a blur overlay; after a pause without
// losses the health heals back by itself; at zero the frame turns opaque black.
//
// Colours written here go above 1 (255 for full channels, a blur alpha up to 1.9): they draw as
// full.

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/field_codec.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Image;
}

// One lowered sound's volume from before it was lowered.
struct StoredVolume {
    engine::Ref<engine::AudioSource> source;
    float volume = 0.0f;

    static void describe(engine::FieldList<StoredVolume>& f) {
        f.field("source", &StoredVolume::source).field("volume", &StoredVolume::volume);
    }
};

class ScreenDamage : public engine::Component {
public:
    static void describe(engine::TypeBuilder<ScreenDamage>& t);

    float maxHealth = 100.0f;
    engine::Ref<engine::ui::Image> bloodyFrame;  // its object carries the pulse's animation controller
    float criticalHealth = 10.0f;
    bool useBlurEffect = true;
    engine::Ref<engine::ui::Image> blurImage;
    float blurDuration = 0.1f;                    // seconds the blur is held before it fades out
    float blurFadeSpeed = 5.0f;                   // alpha a second, both ways
    engine::Ref<engine::AudioSource> pulseSound;  // the heartbeat; optional
    bool fadeAudios = true;
    std::vector<engine::Ref<engine::AudioSource>> audiosToFade;
    float audiosFadeVolume = 0.3f;
    float healingSpeed = 20.0f;  // health a second
    bool autoHeal = true;
    float autoHealTime = 2.0f;  // seconds without a loss before healing starts

    static constexpr float kBlurPeak = 1.9f;

    [[nodiscard]] float CurrentHealth() const { return _health; }
    void CurrentHealth(float value);

    [[nodiscard]] float frameOpacity() const { return opacity; }
    [[nodiscard]] bool healing() const { return shouldHeal; }

    void Start() override;
    void Update() override;

private:
    // The runner's way to write the property: the text is the new health.
    void CurrentHealthByText(std::string_view value);
    engine::Routine FlagHealing();
    engine::Routine ShowRadialBlur();
    void restartHealDelay();
    void lowerListedSounds(float dt);
    void restoreListedSounds(float dt);
    [[nodiscard]] StoredVolume* stored(const engine::AudioSource& source);
    void setFrameColour(const glm::vec4& colour);

    float _health = 0.0f;
    float opacity = 0.0f;
    engine::Ref<engine::Animator> animator;
    bool shouldHeal = false;
    float lastHealth = 100.0f;
    bool pulseSoundOn = false;
    bool pulseSoundOff = false;
    std::vector<StoredVolume> fadedAudiosCopy;  // the volume store, one entry per lowered sound
    int32_t currentVolumeIndex = 0;
    bool showingBlur = false;
    bool triggerBlur = false;
    bool hideBlur = false;
    engine::RoutineRef flagHealingCoroutine;
};
