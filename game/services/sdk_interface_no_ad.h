/*
 * Fulfils the contract with constants and empty bodies, so the facade runs the same code with or
 * without advertisements. Its availability gates pass because the flags are true, and the request
 * behind a gate then usually ends in an empty body. ShowReward is the one method that reports
 * back.
 */
#pragma once
// The back-end of a build without advertisements: every kind of advertisement answers
// "available", a rewarded video pays out at once (inside ShowReward), and every other request
// shows nothing and reports nothing.

#include "game/services/vela_sdk_interface.h"

namespace VelaSDK {

class SDKInterfaceNoAd final : public VelaSDKInterface {
public:
    SDKInterfaceNoAd() {}

    void Login() override {}
    void Logout() override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner() override {}
    void ShowSplash() override {}
    void ShowInters() override {}
    // Raises OnRewardVideo before it returns, so the listener must already be in the slot. The
    // facade stores it and sets the time scale to 0 first; in the reverse order the listener would
    // resume time too early.
    void ShowReward() override;
    void Exit() override {}
    void queryGameData(const std::string&) override {}
    void Openforum() override {}
    [[nodiscard]] bool getBigNativeFlag() override { return true; }
    [[nodiscard]] bool getIntersFlag() override { return true; }
    [[nodiscard]] bool getVideoFlag() override { return true; }
    void showBigNative() override {}
    void hideBigNative() override {}
    void checkBigNative() override {}
    void OpenMoreGame() override {}
    [[nodiscard]] bool isSupportExit() override { return true; }
    void UmCustomEvent(const std::string&) override {}
    [[nodiscard]] bool getNativeIntersFlag() override { return true; }
    void showNativeInters() override {}
    void switchAccount() override {}
    void setVibrator(int32_t) override {}
    void UmRegisterEvent(const std::string&) override {}
    void UmCustomEvents(const std::string&, const std::string&) override {}
    void setGameArchive(const std::string&, const std::string&) override {}
    void getGameArchive(const std::string&) override {}
    void ClearGameArchive(const std::string&) override {}
    [[nodiscard]] bool getHiddenVideoFlag() override { return true; }
    // Passes the facade's gate when there is internet, but unlike ShowReward raises no slot.
    void ShowHiddenVideo() override {}
    void ShowFloatIcon(float, float) override {}
    void HideFloatIcon() override {}
    void CentermutualPush(int32_t) override {}
    void getBlockedWords(const std::string&) override {}
    [[nodiscard]] int32_t requestChannelValue() override { return 0; }
};

}  // namespace VelaSDK
