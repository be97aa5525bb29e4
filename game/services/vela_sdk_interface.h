#pragma once
// The contract of a services back-end: the advertising, analytics, archive and account requests
// the facade forwards, and one callback slot per kind of report the back-end raises.
//
// Each slot holds at most one callback; assigning replaces the previous one, and an empty slot is
// null. Raise a slot through Raise(): it calls a copy, so a callback may replace its own slot
// (a success action that asks for the next video) without destroying itself while it runs.
// Every request and every report happens on the game thread.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "game/services/ad_params.h"

namespace VelaSDK {

using StringCallback = std::function<void(const std::string&)>;
using VoidCallback = std::function<void()>;
using BlockedWordsCallback = std::function<void(bool reqSuccess, bool isContain)>;
using AdParamsCallback = std::function<void(const AdParams&)>;

class VelaSDKInterface {
public:
    virtual ~VelaSDKInterface() = default;
    VelaSDKInterface(const VelaSDKInterface&) = delete;
    VelaSDKInterface& operator=(const VelaSDKInterface&) = delete;

    // Calls the slot's callback, if any, with `args`.
    template <class... Slot, class... Args>
    static void Raise(const std::function<void(Slot...)>& slot, Args&&... args) {
        if (!slot) return;
        const auto callback = slot;
        callback(std::forward<Args>(args)...);
    }

    // Callback slots, one per kind of report.
    StringCallback OnIntersClose;  // close code of an interstitial ("106": closed)
    StringCallback OnRewardVideo;  // reward code of a rewarded or hidden video ("1", "0")
    VoidCallback OnInitSDKSuccessful;
    VoidCallback OnInitSDKFail;
    VoidCallback OnLoginSuccess;
    VoidCallback OnLoginFail;
    VoidCallback OnLoginOut;
    VoidCallback OnSwitchAccount;
    StringCallback OnResourceResult;     // reply of a game-data query
    StringCallback OnGameArchiveResult;  // reply of a cloud archive operation
    BlockedWordsCallback OnBlockedWordsResult;
    AdParamsCallback OnVideoResult;
    AdParamsCallback OnSplashResult;
    AdParamsCallback OnBannerResult;
    AdParamsCallback OnIntersResult;
    AdParamsCallback OnNativeResult;
    AdParamsCallback OnFloatIconResult;

    // Requests. The get...Flag queries answer at once, without side effects: whether an
    // advertisement of that kind can be shown now.
    virtual void Login() = 0;
    virtual void Logout() = 0;
    virtual void ShowBanner(const std::string& msg) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowSplash() = 0;
    virtual void ShowInters() = 0;
    // Reports a reward code through OnRewardVideo exactly once, watched, skipped or failed.
    virtual void ShowReward() = 0;
    virtual void Exit() = 0;
    virtual void queryGameData(const std::string& Url) = 0;
    virtual void Openforum() = 0;
    [[nodiscard]] virtual bool getBigNativeFlag() = 0;
    [[nodiscard]] virtual bool getIntersFlag() = 0;
    [[nodiscard]] virtual bool getVideoFlag() = 0;
    virtual void showBigNative() = 0;
    virtual void hideBigNative() = 0;
    virtual void checkBigNative() = 0;
    virtual void OpenMoreGame() = 0;
    [[nodiscard]] virtual bool isSupportExit() = 0;
    virtual void UmCustomEvent(const std::string& eventName) = 0;
    [[nodiscard]] virtual bool getNativeIntersFlag() = 0;
    virtual void showNativeInters() = 0;
    virtual void switchAccount() = 0;
    virtual void setVibrator(int32_t vibratorTime) = 0;
    virtual void UmRegisterEvent(const std::string& eventName) = 0;
    virtual void UmCustomEvents(const std::string& eventName, const std::string& str) = 0;
    virtual void setGameArchive(const std::string& GameArchiveVersion, const std::string& data) = 0;
    virtual void getGameArchive(const std::string& GameArchiveVersion) = 0;
    virtual void ClearGameArchive(const std::string& gameArchiveVersion) = 0;
    [[nodiscard]] virtual bool getHiddenVideoFlag() = 0;
    virtual void ShowHiddenVideo() = 0;
    virtual void ShowFloatIcon(float posx, float posy) = 0;
    virtual void HideFloatIcon() = 0;
    virtual void CentermutualPush(int32_t valueType) = 0;
    virtual void getBlockedWords(const std::string& words) = 0;
    [[nodiscard]] virtual int32_t requestChannelValue() = 0;

protected:
    VelaSDKInterface() {}
};

}  // namespace VelaSDK
