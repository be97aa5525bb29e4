#pragma once
// Shows the daily reward panel by itself once per process: in the first scene whose controller
// starts, and never again until the game is launched anew.

#include "engine/core/engine.h"

class DailyRewardController : public engine::Component {
public:
    static void describe(engine::TypeBuilder<DailyRewardController>& t);

    engine::Ref<engine::SceneObject> DailyReward;  // the daily reward panel

    // The panel has been shown by itself in this process.
    static bool showDailReward;
    static void ResetStatics() { showDailReward = false; }

    void Start() override;
};
