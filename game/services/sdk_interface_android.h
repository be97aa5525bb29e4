#pragma once
// The back-end of the Android channel: it forwards every request to the native Android SDK over
// the native message channel. This build has no native Android side, so nothing is sent: each
// request is dropped, every advertisement answers "not available" (so a rewarded video meets the
// facade's "no advertisement" toast and never freezes the game), and no report ever comes back.
// The facade logs one line when it chooses this back-end.

#include "game/services/vela_sdk_interface.h"

namespace VelaSDK {

class SDKInterfaceAndroid final : public VelaSDKInterface {
public:
    SDKInterfaceAndroid() {}

    void Login() override {}
    void Logout() override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner() override {}
    void ShowSplash() override {}
    void ShowInters() override {}
    void ShowReward() override {}
    void Exit() override {}
    void queryGameData(const std::string&) override {}
    void Openforum() override {}
    [[nodiscard]] bool getBigNativeFlag() override { return false; }
    [[nodiscard]] bool getIntersFlag() override { return false; }
    [[nodiscard]] bool getVideoFlag() override { return false; }
    void showBigNative() override {}
    void hideBigNative() override {}
    void checkBigNative() override {}
    void OpenMoreGame() override {}
    [[nodiscard]] bool isSupportExit() override { return false; }
    void UmCustomEvent(const std::string&) override {}
    [[nodiscard]] bool getNativeIntersFlag() override { return false; }
    void showNativeInters() override {}
    void switchAccount() override {}
    void setVibrator(int32_t) override {}
    void UmRegisterEvent(const std::string&) override {}
    void UmCustomEvents(const std::string&, const std::string&) override {}
    void setGameArchive(const std::string&, const std::string&) override {}
    void getGameArchive(const std::string&) override {}
    void ClearGameArchive(const std::string&) override {}
    [[nodiscard]] bool getHiddenVideoFlag() override { return false; }
    void ShowHiddenVideo() override {}
    void ShowFloatIcon(float, float) override {}
    void HideFloatIcon() override {}
    void CentermutualPush(int32_t) override {}
    void getBlockedWords(const std::string&) override {}
    [[nodiscard]] int32_t requestChannelValue() override { return 0; }
};

}  // namespace VelaSDK
