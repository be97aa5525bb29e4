#pragma once
// An engine service (physics, input, audio, interface, tweens, ...): owned by the engine and
// called at its fixed places in the frame.

namespace engine {

class Engine;

enum class FramePhase {
    Input,    // step 1: sample the device or the script
    Physics,  // step 2: fixed physics steps and their contacts
    Tweens,   // step 7
    Render,   // step 8, after LateUpdate
};

class Service {
public:
    explicit Service(Engine& engine) : engine_(engine) {}
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    virtual void frame(FramePhase /*phase*/) {}
    // Right after a new scene's objects were created and activated.
    virtual void sceneLoaded() {}

    [[nodiscard]] Engine& engine() const { return engine_; }

private:
    Engine& engine_;
};

}  // namespace engine
