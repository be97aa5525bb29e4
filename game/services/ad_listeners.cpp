/*
 * Turns back-end reports into calls of the caller's actions. A status is looked up in a constant
 * table that pairs it with an action and a log word, while reward and close codes are compared as
 * exact strings. The engine is touched only after the action has run, through a handle that may be
 * empty by then.
 */
#include "game/services/ad_listeners.h"

#include <array>

#include "engine/core/engine.h"

namespace VelaSDK {

namespace {

struct StatusRow {
    int32_t status;
    // A pointer to member, so one table serves all listeners: actions_.*row.action picks that
    // field from the listener's own set.
    Action AdStatusActions::*action;
    const char* word;
};

// AD_HIDE and AD_SKIP have no row: they are ignored.
constexpr std::array<StatusRow, 9> kStatusRows{{
    {AdParams::AD_LOAD, &AdStatusActions::onLoad, "onLoad"},
    {AdParams::AD_LOAD_S, &AdStatusActions::onLoadSucess, "onLoadSucess"},
    {AdParams::AD_LOAD_F, &AdStatusActions::onLoadFailed, "onLoadFailed"},
    {AdParams::AD_SHOW, &AdStatusActions::onAdShow, "onAdShow"},
    {AdParams::AD_SHOW_S, &AdStatusActions::onAdShowSuccess, "onAdShowSuccess"},
    {AdParams::AD_SHOW_F, &AdStatusActions::onAdShowFailed, "onAdShowFailed"},
    {AdParams::AD_CLICK, &AdStatusActions::onAdClicked, "onAdClicked"},
    {AdParams::AD_CLOSE, &AdStatusActions::OnAdClosed, "OnAdClosed"},
    {AdParams::AD_REWARD, &AdStatusActions::OnAdReward, "OnAdReward"},
}};

void call(const Action& action) {
    // Calling an empty std::function throws std::bad_function_call, so an unset action is skipped
    // here.
    if (action) action();
}

}  // namespace

std::string statusLogLine(const char* kindName, const char* word) {
    return std::string("======") + kindName + "==========" + word + "=======";
}

AdStatusListener::AdStatusListener(AdKind kind, AdStatusActions actions, engine::Ref<engine::SceneObject> facade)
    : kind_(kind), actions_(std::move(actions)), facade_(std::move(facade)) {}

AdStatusListener AdStatusListener::ForBanner(Action onAdClicked, Action OnAdClosed,
                                             engine::Ref<engine::SceneObject> facade) {
    AdStatusActions actions;
    actions.onAdClicked = std::move(onAdClicked);
    actions.OnAdClosed = std::move(OnAdClosed);
    AdStatusListener listener(kBannerKind, std::move(actions), std::move(facade));
    // Leaving the other actions empty would stop only their calls. The flag also keeps statuses
    // such as AD_LOAD out of the log.
    listener.clicksAndClosesOnly_ = true;
    return listener;
}

void AdStatusListener::operator()(const AdParams& adParams) const {
    if (adParams.adType != kind_.adType) return;
    if (clicksAndClosesOnly_ && adParams.adStatus != AdParams::AD_CLICK && adParams.adStatus != AdParams::AD_CLOSE)
        return;
    for (const StatusRow& row : kStatusRows) {
        if (row.status != adParams.adStatus) continue;
        // The action runs before the handle is resolved, so if it destroys the facade's object the
        // log line is skipped and no dead object is used.
        call(actions_.*row.action);
        if (auto* object = facade_.get()) object->engine().log().info(statusLogLine(kind_.name, row.word));
        return;
    }
}

RewardVideoListener::RewardVideoListener(Action success, Action fail, bool resumesGameTime,
                                         engine::Ref<engine::SceneObject> facade)
    : success_(std::move(success)),
      fail_(std::move(fail)),
      resumesGameTime_(resumesGameTime),
      facade_(std::move(facade)) {}

void RewardVideoListener::operator()(const std::string& code) const {
    if (code == "1")
        call(success_);
    else if (code == "0")
        call(fail_);
    // Comes after the action, so the time scale ends at 1 even if the action changed it. An
    // unknown code gets here too, which keeps the game from staying paused.
    if (!resumesGameTime_) return;
    if (auto* object = facade_.get()) object->engine().setTimeScale(1.0f);
}

void IntersCloseListener::operator()(const std::string& code) const {
    if (code == "106") call(closesuccess_);
}

}  // namespace VelaSDK
