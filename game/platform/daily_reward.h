#pragma once
// The daily reward panel: once a calendar day the player may claim a reward of coins. The
// component sits on the panel's root object; the root's first child is the panel itself.
// The claimed day is kept in the settings store ("DailyRewardDay", days since 1970).

#include <functional>
#include <vector>

#include "engine/core/engine.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class DailyReward : public engine::Component {
public:
    static void describe(engine::TypeBuilder<DailyReward>& t);

    std::vector<int> rewards{50, 60, 70, 80, 100, 120, 200};  // coins on day 1, 2, ... of a streak
    engine::Ref<engine::ui::Button> claimButton;
    engine::Ref<engine::ui::Button> claimExtensionButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Text> rewardText;

    engine::Event<> OnClosed;

    // Today's number of days since 1970 (replaceable for tests).
    static std::function<int()> today;

    void ReinitializeTimer();
    void ShowPanel();
    void ClosePanel();
    void Claim();
    void SetClaimExtensionVisible(bool visible);
    void SetCloseVisible(bool visible);
    [[nodiscard]] bool CanClaim() const;
    [[nodiscard]] int TodaysReward() const;

    void Start() override;

private:
    [[nodiscard]] engine::SceneObject* panel() const;
    void refresh();
    int day_ = 0;
};
