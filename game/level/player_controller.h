#pragma once
// The walker: moves the wizard along the level path without steering. It waits for the tap,
// stops at each platform's stopper, leaps at jumpers and completes the level at the end trigger.

#include "engine/core/engine.h"

namespace engine {
class SplinePath;
class PathFollower;
class Animator;
}  // namespace engine
class GameManager;

class playerController : public engine::Component {
public:
    static void describe(engine::TypeBuilder<playerController>& t);

    static constexpr const char* pref_tapToPlay = "tapToPlay";

    bool DebugMoveAgain = false;
    bool DebugJumpUp = false;
    float jumpdownTiming = 0.6f;

    void movePlayer();
    void StopPlayer();
    void jumpDown();

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void JumpPlayer();
    engine::Routine StartUp();
    engine::Routine LevelComplete();

    engine::Ref<engine::SplinePath> computer;
    engine::Ref<engine::PathFollower> follower;
    engine::Ref<GameManager> manager;
    engine::Ref<engine::Animator> animator;
    int walk = 0;
};
