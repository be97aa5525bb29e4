/*
 * Decides whether a reward is due by comparing the stored claim day with the cached day_, and
 * picks the amount from the stored streak. Start reads the day and wires the buttons; Claim pays,
 * stores day and streak, and refreshes the text and button. The clock is read only through
 * ReinitializeTimer, so a panel left open past midnight keeps its old day until that runs again.
 */
#include "game/platform/daily_reward.h"

#include <chrono>

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/coins.h"

void DailyReward::describe(engine::TypeBuilder<DailyReward>& t) {
    t.field("rewards", &DailyReward::rewards)
        .field("claimButton", &DailyReward::claimButton)
        .field("claimExtensionButton", &DailyReward::claimExtensionButton)
        .field("closeButton", &DailyReward::closeButton)
        .field("rewardText", &DailyReward::rewardText)
        .op("ReinitializeTimer", &DailyReward::ReinitializeTimer)
        .op("ShowPanel", &DailyReward::ShowPanel)
        .op("ClosePanel", &DailyReward::ClosePanel)
        .op("Claim", &DailyReward::Claim);
}

namespace {
constexpr const char* kClaimedDay = "DailyRewardDay";
constexpr const char* kStreak = "DailyRewardStreak";
}  // namespace

std::function<int()> DailyReward::today = [] {
    using namespace std::chrono;
    // Whole days in UTC, rounded down: 86399 s gives day 0 and 86400 s gives day 1, so the day
    // changes at midnight UTC, not local midnight.
    return static_cast<int>(duration_cast<days>(system_clock::now().time_since_epoch()).count());
};

void DailyReward::Start() {
    ReinitializeTimer();
    if (auto* b = claimButton.get()) (void)b->onClick.AddListener([this] { Claim(); });
    if (auto* b = closeButton.get()) (void)b->onClick.AddListener([this] { ClosePanel(); });
}

engine::SceneObject* DailyReward::panel() const {
    auto kids = object().children();
    return kids.empty() ? nullptr : kids.front();
}

void DailyReward::ReinitializeTimer() {
    day_ = today();
    refresh();
}

bool DailyReward::CanClaim() const { return engine().prefs().GetInt(kClaimedDay, 0) != day_; }

// The stored streak counts claimed days, so before a claim it is also the index of the next
// reward. With the default table, a streak of 3 claimed yesterday gives rewards[3], 80 coins; a
// streak of 7 wraps to index 0, 50 coins.
int DailyReward::TodaysReward() const {
    if (rewards.empty()) return 0;
    auto& prefs = engine().prefs();
    // A streak goes on when yesterday was claimed, and starts over otherwise.
    int streak = prefs.GetInt(kClaimedDay, 0) == day_ - 1 ? prefs.GetInt(kStreak, 0) : 0;
    // After today's claim the stored streak already includes today, so one less gives the reward
    // just taken.
    if (!CanClaim()) streak = saturatingAdd(prefs.GetInt(kStreak, 1), -1);
    // A negative stored streak is raised to 0 before the cast, which would otherwise turn it into
    // a huge index.
    const size_t i = static_cast<size_t>(std::max(0, streak)) % rewards.size();
    return rewards[i];
}

void DailyReward::refresh() {
    if (auto* t = rewardText.get())
        t->text = CanClaim() ? "+" + std::to_string(TodaysReward()) + " <sprite=0>" : "Come back tomorrow";
    if (auto* b = claimButton.get()) b->interactable = CanClaim();
}

void DailyReward::ShowPanel() {
    // day_ is still 0 when the panel is shown before Start has run.
    if (day_ == 0) ReinitializeTimer();
    refresh();
    if (auto* p = panel())
        p->SetActive(true);
    else
        LogError("DailyReward: '" + object().name() + "' has no panel child");
}

void DailyReward::Claim() {
    if (!CanClaim()) return;
    auto& prefs = engine().prefs();
    // Reward and streak are both worked out before the day is stored. Once kClaimedDay equals
    // day_, the test for yesterday fails and the streak would restart at 1.
    const int reward = TodaysReward();
    const int streak = prefs.GetInt(kClaimedDay, 0) == day_ - 1 ? saturatingAdd(prefs.GetInt(kStreak, 0), 1) : 1;
    prefs.SetInt(kClaimedDay, day_);
    prefs.SetInt(kStreak, streak);
    // Into the wallet: the balance saturates, and every coin display follows.
    Coins::AddCoin(engine(), reward);
    prefs.Save();
    LogInfo("DailyReward: claimed " + std::to_string(reward) + " coins");
    refresh();
}

void DailyReward::SetClaimExtensionVisible(bool visible) {
    if (auto* b = claimExtensionButton.get()) b->object().SetActive(visible);
}

void DailyReward::SetCloseVisible(bool visible) {
    if (auto* b = closeButton.get()) b->object().SetActive(visible);
}

void DailyReward::ClosePanel() {
    if (auto* p = panel()) p->SetActive(false);
    // Raised even when there is no panel child to hide, so whoever waits for the close is still
    // told.
    OnClosed.raise();
}
