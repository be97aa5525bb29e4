/*
 * Splits the effect in two: the CurrentHealth setter turns each new health value into the frame's
 * colour and a set of flags, and Update carries those flags out frame by frame as sound fades,
 * blur fades and healing. Healing feeds its small gains back through the same setter, so they pass
 * the same thresholds as a hit. Two routines only wait and then set flags: FlagHealing for the
 * pause before healing, ShowRadialBlur for the time the blur is held. Start must find the animator
 * before it first sets the health.
 */
#include "game/combat/screen_damage.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/routine_codec.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"
#include "game/text_argument.h"

void ScreenDamage::describe(engine::TypeBuilder<ScreenDamage>& t) {
    t.field("maxHealth", &ScreenDamage::maxHealth)
        .field("bloodyFrame", &ScreenDamage::bloodyFrame)
        .field("criticalHealth", &ScreenDamage::criticalHealth)
        .field("useBlurEffect", &ScreenDamage::useBlurEffect)
        .field("blurImage", &ScreenDamage::blurImage)
        .field("blurDuration", &ScreenDamage::blurDuration)
        .field("blurFadeSpeed", &ScreenDamage::blurFadeSpeed)
        .field("pulseSound", &ScreenDamage::pulseSound)
        .field("fadeAudios", &ScreenDamage::fadeAudios)
        .field("audiosToFade", &ScreenDamage::audiosToFade)
        .field("audiosFadeVolume", &ScreenDamage::audiosFadeVolume)
        .field("healingSpeed", &ScreenDamage::healingSpeed)
        .field("autoHeal", &ScreenDamage::autoHeal)
        .field("autoHealTime", &ScreenDamage::autoHealTime)
        .field("_health", &ScreenDamage::_health)
        .field("opacity", &ScreenDamage::opacity)
        .field("animator", &ScreenDamage::animator)
        .field("shouldHeal", &ScreenDamage::shouldHeal)
        .field("lastHealth", &ScreenDamage::lastHealth)
        .field("pulseSoundOn", &ScreenDamage::pulseSoundOn)
        .field("pulseSoundOff", &ScreenDamage::pulseSoundOff)
        .field("fadedAudiosCopy", &ScreenDamage::fadedAudiosCopy)
        .field("currentVolumeIndex", &ScreenDamage::currentVolumeIndex)
        .field("showingBlur", &ScreenDamage::showingBlur)
        .field("triggerBlur", &ScreenDamage::triggerBlur)
        .field("hideBlur", &ScreenDamage::hideBlur)
        .field("flagHealingCoroutine", &ScreenDamage::flagHealingCoroutine)
        .op("CurrentHealth", &ScreenDamage::CurrentHealthByText);
}

namespace {
void enableImage(const engine::Ref<engine::ui::Image>& image, bool enabled) {
    if (auto* i = image.get()) i->setEnabled(enabled);
}
// The clamp lets the fades in Update end: a step past 1 or 0 lands exactly on the limit they test
// for.
void setVolume(engine::AudioSource& source, float volume) { source.volume = std::clamp(volume, 0.0f, 1.0f); }
}  // namespace

void ScreenDamage::setFrameColour(const glm::vec4& colour) {
    if (auto* frame = bloodyFrame.get()) frame->color = colour;
}

void ScreenDamage::Start() {
    if (auto* frame = bloodyFrame.get())
        if (auto* a = frame->GetComponent<engine::Animator>()) animator = a->ref<engine::Animator>();
    if (!bloodyFrame.get()) LogError("ScreenDamage: '" + object().name() + "' has no bloody frame");
    // Goes through the setter so that the frame starts hidden and its animator, found just above,
    // starts disabled.
    CurrentHealth(maxHealth);
    // Silent from the start, so the first heartbeat fades in instead of starting at full volume.
    if (auto* pulse = pulseSound.get()) pulse->volume = 0.0f;
    if (fadeAudios && !audiosToFade.empty()) fadedAudiosCopy.clear();
}

void ScreenDamage::CurrentHealth(float value) {
    lastHealth = _health;
    _health = value;
    auto* blur = blurImage.get();
    // Only a loss that leaves some health flashes the blur; healing steps and the blow that
    // reaches zero do not.
    if (value < lastHealth && useBlurEffect && blur && _health > 0.0f) {
        blur->setEnabled(true);
        triggerBlur = true;
        // Cancels a fade-out still under way, so the alpha climbs again from wherever it stands.
        hideBlur = false;
    }
    enableImage(bloodyFrame, true);
    auto* anim = animator.get();
    auto* pulse = pulseSound.get();
    if (_health <= 0.0f) {
        // A wait left running would set shouldHeal later and bring the health back up from zero.
        if (flagHealingCoroutine.running()) StopRoutine(flagHealingCoroutine);
        shouldHeal = false;
        _health = 0.0f;
        if (anim) anim->setEnabled(false);
        if (pulse) pulseSoundOff = true;
        setFrameColour({0.0f, 0.0f, 0.0f, 255.0f});
        // Leaves before the auto-heal code, so the health stays at zero until a caller sets a
        // positive value.
        return;
    }
    if (_health <= criticalHealth) {
        if (anim) anim->setEnabled(true);
        if (pulse && !pulse->isPlaying()) {
            pulseSoundOff = false;
            pulse->Play();
            pulseSoundOn = true;
        }
    } else {
        if (pulse) {
            pulseSoundOn = false;
            pulseSoundOff = true;
        }
        // Above critical health the frame must stop pulsing, also when healing brought it there.
        if (anim) anim->setEnabled(false);
    }
    if (_health >= maxHealth) {
        _health = maxHealth;
        shouldHeal = false;
        enableImage(bloodyFrame, false);
    }
    // Opacity is the lost share of the health: 25 of 100 left gives 0.75, and full health gives 0.
    opacity = 1.0f - _health / maxHealth;
    setFrameColour({255.0f, 255.0f, 255.0f, opacity});
    // While healing is off, a change that leaves the health below the maximum starts the wait
    // afresh. Once healing runs, its own steps raise the health and match neither branch; a loss
    // matches the second, which stops the healing and waits again.
    if (autoHeal && _health < maxHealth && !shouldHeal) {
        restartHealDelay();
    } else if (shouldHeal && lastHealth > _health) {
        shouldHeal = false;
        restartHealDelay();
    }
}

void ScreenDamage::CurrentHealthByText(std::string_view value) {
    float v = 0.0f;
    if (game::floatArgument(*this, "CurrentHealth", value, v)) CurrentHealth(v);
}

void ScreenDamage::restartHealDelay() {
    // At most one wait may be pending; an older one would end early and start the healing too soon
    // after the latest hit.
    if (flagHealingCoroutine.running()) StopRoutine(flagHealingCoroutine);
    flagHealingCoroutine = StartRoutine(FlagHealing());
}

// Only raises the flag; Update does the healing. With autoHealTime at 2, hits at 0 s and 1.5 s let
// it begin at about 3.5 s.
engine::Routine ScreenDamage::FlagHealing() {
    co_await engine::Seconds{autoHealTime};
    shouldHeal = true;
}

engine::Routine ScreenDamage::ShowRadialBlur() {
    // A flash that peaks while another is being held adds no second hold; the first one's end
    // starts the fade-out for both.
    if (showingBlur) co_return;
    showingBlur = true;
    enableImage(blurImage, true);
    co_await engine::Seconds{blurDuration};
    showingBlur = false;
    hideBlur = true;
}

void ScreenDamage::Update() {
    const float dt = engine().deltaTime();
    if (shouldHeal) {
        // At 20 health a second, a frame of 0.05 s adds 1. The setter caps the result at
        // maxHealth, so an overshooting last step does no harm.
        CurrentHealth(_health + dt * healingSpeed);
        if (_health >= maxHealth) shouldHeal = false;
    }
    auto* pulse = pulseSound.get();
    // Volumes move by 1 a second, so the heartbeat needs about a second from silence to full. The
    // listed sounds are lowered only while this flag is set.
    if (pulseSoundOn) {
        if (pulse) {
            setVolume(*pulse, pulse->volume + dt);
            if (pulse->volume >= 1.0f) pulseSoundOn = false;
        }
        if (fadeAudios) lowerListedSounds(dt);
    }
    if (pulseSoundOff) {
        if (pulse) {
            setVolume(*pulse, pulse->volume - dt);
            if (pulse->volume <= 0.0f) {
                pulseSoundOff = false;
                pulse->Stop();
            }
        }
        // At zero health the listed sounds are not raised again while the heartbeat fades out.
        if (fadeAudios && _health > 0.0f) restoreListedSounds(dt);
    }
    auto* blur = blurImage.get();
    if (triggerBlur && blur) {
        blur->color.a += dt * blurFadeSpeed;
        // From 0 at 5 a second the peak of 1.9 takes about 0.38 s. The part above 1 draws as full,
        // which keeps the overlay solid for longer than blurDuration alone.
        if (blur->color.a >= kBlurPeak) {
            triggerBlur = false;
            (void)StartRoutine(ShowRadialBlur());
        }
    }
    if (hideBlur && blur) {
        blur->color.a -= dt * blurFadeSpeed;
        if (blur->color.a <= 0.0f) {
            hideBlur = false;
            blur->setEnabled(false);
        }
    }
}

// The pointer leads into fadedAudiosCopy, so adding an entry or clearing the store invalidates it;
// use it at once and do not keep it.
StoredVolume* ScreenDamage::stored(const engine::AudioSource& source) {
    for (auto& entry : fadedAudiosCopy)
        if (entry.source.get() == &source) return &entry;
    return nullptr;
}

void ScreenDamage::lowerListedSounds(float dt) {
    const auto* pulse = pulseSound.get();
    for (const auto& listed : audiosToFade) {
        auto* source = listed.get();
        // The heartbeat may be in the list too; it is skipped because Update is raising it at the
        // same time.
        if (!source || source == pulse || !source->isPlaying()) continue;
        // Stored only the first time: a later pass would record a volume that is already partly
        // lowered.
        if (!stored(*source)) fadedAudiosCopy.push_back({listed, source->volume});
        // Every playing source moves to the faded volume, also one that was quieter.
        if (source->volume > audiosFadeVolume)
            setVolume(*source, std::max(source->volume - dt, audiosFadeVolume));
        else
            setVolume(*source, std::min(source->volume + dt, audiosFadeVolume));
    }
}

void ScreenDamage::restoreListedSounds(float dt) {
    // Sounds without a stored volume were not lowered here and are left alone; the others step
    // towards their stored volume from either side without passing it.
    const auto* pulse = pulseSound.get();
    for (const auto& listed : audiosToFade) {
        ++currentVolumeIndex;
        auto* source = listed.get();
        if (source && source != pulse) {
            if (const StoredVolume* entry = stored(*source)) {
                if (source->volume < entry->volume)
                    setVolume(*source, std::min(source->volume + dt, entry->volume));
                else
                    setVolume(*source, std::max(source->volume - dt, entry->volume));
            }
        }
        // The store is forgotten when the counter meets its size; the counter counts every entry
        // of every pass, so after passes over an empty store it may never meet it again.
        if (currentVolumeIndex == static_cast<int32_t>(fadedAudiosCopy.size())) {
            fadedAudiosCopy.clear();
            currentVolumeIndex = 0;
        }
    }
}
