/*
 * Checks and logs each vibration request, then passes it to a game controller if there is one. A
 * request goes through Vibrate, which asks Device for an open controller each time, so one plugged
 * in or pulled out between requests is noticed. Without a Device, as in a headless engine,
 * requests are still checked and logged.
 */
#include "engine/haptics/haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"

namespace engine::haptics {

namespace {

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

// The SDL game-controller side, opened only in window builds. Controllers may be plugged in
// after start-up, so the first connected one is looked up at each request while none is open.
struct Haptics::Device {
    SDL_GameController* controller = nullptr;
    bool initialised = false;

    Device() { initialised = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }
    // The controller is closed before the subsystem it belongs to is shut down, and the shutdown
    // happens only if the start succeeded.
    ~Device() {
        if (controller) SDL_GameControllerClose(controller);
        if (initialised) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_GameController* find() {
        if (!initialised) return nullptr;
        // Refreshes SDL's controller state so that the attachment test below sees a recent
        // unplugging.
        SDL_GameControllerUpdate();
        if (controller && !SDL_GameControllerGetAttached(controller)) {
            SDL_GameControllerClose(controller);
            controller = nullptr;
        }
        // Skipped while a controller is open; a failed open leaves null, so the next joystick is
        // tried.
        for (int i = 0; !controller && i < SDL_NumJoysticks(); ++i)
            if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
        return controller;
    }
};

Haptics::Haptics(Engine& engine, HapticsDef def) : Service(engine) {
    if (def.rumbleControllers && !engine.config().headless) device_ = std::make_unique<Device>();
}

Haptics::~Haptics() = default;

Haptics& Haptics::install(Engine& engine, HapticsDef def) {
    // An existing service is returned unchanged, and `def` is then ignored.
    if (auto* h = engine.service<Haptics>()) return *h;
    return engine.addService<Haptics>(def);
}

bool Haptics::Vibrate(float amplitude, float frequency, float durationSeconds) {
    // Cleared first, so a rejected request or one without a controller reads as not rumbled.
    lastRumbled_ = false;
    if (std::isnan(amplitude) || std::isnan(frequency) || std::isnan(durationSeconds) || durationSeconds < 0.0f) {
        engine().log().error("Haptics: cannot vibrate amplitude=" + number(amplitude) +
                             " frequency=" + number(frequency) + " duration=" + number(durationSeconds));
        return false;
    }
    const float a = std::clamp(amplitude, 0.0f, 1.0f);
    engine().log().info("Haptics: vibrate amplitude=" + number(a) + " frequency=" + number(frequency) +
                        " duration=" + number(durationSeconds));
    if (device_) {
        if (SDL_GameController* c = device_->find()) {
            // Scales 0..1 to the 16-bit motor range: 0.5 gives 32767.5, rounded to 32768.
            const auto strength = static_cast<Uint16>(std::lround(a * 0xFFFF));
            const auto ms = static_cast<Uint32>(std::lround(durationSeconds * 1000.0f));
            lastRumbled_ = SDL_GameControllerRumble(c, strength, strength, ms) == 0;
        }
    }
    // True means the request was valid, even if nothing rumbled.
    return true;
}

}  // namespace engine::haptics
