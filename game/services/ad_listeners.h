#pragma once
// The listeners the facade stores in the back-end's callback slots. Each holds the caller's
// actions (any may be empty) until a later request of the same kind replaces it; a listener is
// not removed after a report, so a second report calls the same actions again. Slots are raised
// through VelaSDKInterface::Raise, which calls a copy: an action may replace the very listener
// that is calling it.
//
// Listeners reach the engine (log, time scale) through a handle to the facade's scene object;
// should that object be gone, the caller's actions still run and the engine part is skipped.
// Callers that pass member functions of scene components should bind them with actionOn(), so a
// report that arrives after the component was removed does nothing.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/services/ad_params.h"

namespace VelaSDK {

// A caller's action: no arguments, no result; empty means "no action".
using Action = std::function<void()>;

// An action that calls `method` on `component` while it exists and does nothing afterwards.
template <class T>
[[nodiscard]] Action actionOn(T& component, void (T::*method)()) {
    return [target = component.template ref<T>(), method] {
        if (T* t = target.get()) (t->*method)();
    };
}

// The nine status actions of an advertising request, in their customary order.
struct AdStatusActions {
    Action onLoad{};
    Action onLoadSucess{};
    Action onLoadFailed{};
    Action onAdShow{};
    Action onAdShowSuccess{};
    Action onAdShowFailed{};
    Action onAdClicked{};
    Action OnAdClosed{};
    Action OnAdReward{};
};

// A kind of advertisement as the status listeners know it: its name in the log and its type.
struct AdKind {
    const char* name;
    int32_t adType;
};

inline constexpr AdKind kSplashKind{"ShowSplash", AdParams::AD_TYPE_SPLASH};
inline constexpr AdKind kBannerKind{"ShowBanner", AdParams::AD_TYPE_BANNER};
inline constexpr AdKind kIntersKind{"ShowInters", AdParams::AD_TYPE_INTERSTITIAL};
inline constexpr AdKind kRewardKind{"ShowReward", AdParams::AD_TYPE_VIDEO};
inline constexpr AdKind kBigNativeKind{"ShowBigNative", AdParams::AD_TYPE_NATIVE};
inline constexpr AdKind kFloatIconKind{"ShowFloatIcon", AdParams::AD_TYPE_FLOAT_ICON};

// "======<kind>==========<word>=======", the line written for each handled status.
[[nodiscard]] std::string statusLogLine(const char* kindName, const char* word);

// Status reports of one kind: a report of another kind is ignored; a handled status calls its
// action (if set) and then logs its line; any other status does nothing and logs nothing.
class AdStatusListener {
public:
    AdStatusListener(AdKind kind, AdStatusActions actions, engine::Ref<engine::SceneObject> facade);
    // The banner's reduced listener: only clicks and closes are handled.
    [[nodiscard]] static AdStatusListener ForBanner(Action onAdClicked, Action OnAdClosed,
                                                    engine::Ref<engine::SceneObject> facade);

    void operator()(const AdParams& adParams) const;

private:
    AdKind kind_;
    AdStatusActions actions_;
    engine::Ref<engine::SceneObject> facade_;
    bool clicksAndClosesOnly_ = false;
};

// Reward codes of a rewarded or hidden video: "1" calls success, "0" calls fail, anything else
// neither. A rewarded video's listener then resumes game time (time scale 1) whatever the code;
// a hidden video's listener leaves the time scale alone.
class RewardVideoListener {
public:
    RewardVideoListener(Action success, Action fail, bool resumesGameTime, engine::Ref<engine::SceneObject> facade);

    void operator()(const std::string& code) const;

private:
    Action success_;
    Action fail_;
    bool resumesGameTime_;
    engine::Ref<engine::SceneObject> facade_;
};

// Close codes of an interstitial: "106" calls closesuccess; any other code is ignored.
class IntersCloseListener {
public:
    explicit IntersCloseListener(Action closesuccess) : closesuccess_(std::move(closesuccess)) {}

    void operator()(const std::string& code) const;

private:
    Action closesuccess_;
};

}  // namespace VelaSDK
