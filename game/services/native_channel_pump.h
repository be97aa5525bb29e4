#pragma once
// Once a frame, in the input phase, collects what the native side of the Android back-end said
// and carries it out on the game thread: reports go to the native callback receiver, the native
// side's own lines to the log ("AdSim: ..."), what it shows to the overlay, and its ending of the
// application to Application::Quit. Installed with the Android back-end; does nothing for the
// other back-ends.

#include "engine/core/service.h"

namespace VelaSDK {

class NativeChannelPump final : public engine::Service {
public:
    explicit NativeChannelPump(engine::Engine& engine) : Service(engine) {}

    // Adds the service unless the engine has it.
    static void install(engine::Engine& engine);

    void frame(engine::FramePhase phase) override;
};

}  // namespace VelaSDK
