#pragma once
// The haptics service: one constant vibration of an amplitude, a frequency and a duration.
//
// amplitude is a fraction 0..1 (values outside are clamped); frequency is in hertz and only
// informs the log, since controller rumble has no frequency of its own; duration is in seconds.
// Every request writes one information line, "Haptics: vibrate amplitude=A frequency=F
// duration=D" (the values as applied), and, in a window build with a game controller connected,
// rumbles both of its motors at the amplitude for the duration. Headless engines never touch SDL.
//
// Install: Haptics::install(engine); rumble is on by default when the engine is not headless.

#include <memory>

#include "engine/core/service.h"

namespace engine::haptics {

struct HapticsDef {
    bool rumbleControllers = true;  // ignored (off) in a headless engine
};

class Haptics final : public Service {
public:
    Haptics(Engine& engine, HapticsDef def);
    ~Haptics() override;
    static Haptics& install(Engine& engine, HapticsDef def = {});

    // False, with an error line "Haptics: ...", when a value is not a number or the duration is
    // negative; then nothing vibrates.
    bool Vibrate(float amplitude, float frequency, float durationSeconds);

    // True when a controller took the last request.
    [[nodiscard]] bool lastRumbled() const { return lastRumbled_; }

private:
    struct Device;
    std::unique_ptr<Device> device_;
    bool lastRumbled_ = false;
};

}  // namespace engine::haptics
