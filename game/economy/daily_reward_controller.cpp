/*
 * Start opens the panel unless the static flag, shared by all controllers, says it has been shown.
 */
#include "game/economy/daily_reward_controller.h"

#include "engine/core/type_registry.h"

void DailyRewardController::describe(engine::TypeBuilder<DailyRewardController>& t) {
    t.field("DailyReward", &DailyRewardController::DailyReward);
}

bool DailyRewardController::showDailReward = false;

void DailyRewardController::Start() {
    if (showDailReward) return;
    auto* panel = DailyReward.get();
    if (!panel) {
        LogError("DailyRewardController: '" + object().name() + "' has no daily reward panel to show");
        return;
    }
    panel->SetActive(true);
    // Set only after showing, so a controller without a panel does not use up the one showing.
    showDailReward = true;
}
