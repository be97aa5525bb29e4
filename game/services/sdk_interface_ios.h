#pragma once
// The iOS back-end: forwards the contract's operations to the iOS native manager where it has a
// matching one and otherwise does nothing. It raises no callback slot itself: on iOS the reward
// code comes from the iOS callback object. The back-end choice never picks it (it chooses
// between the no-ad and the Android back-ends); an iOS build would select it there.
//
// It reaches the native manager through `engine`, which must outlive it.

#include "game/services/vela_sdk_interface.h"

namespace engine {
class Engine;
}

namespace VelaSDK {

class IOSSDKManager;

class SDKInterfaceIOS final : public VelaSDKInterface {
public:
    explicit SDKInterfaceIOS(engine::Engine& engine) : engine_(engine) {}

    // The two log lines, stored exactly as the native side's tools wrote them: Latin-1
    // characters (kept here in UTF-8), the second with a soft hyphen (U+00AD) after its "Ô".
    static constexpr const char* kExitLine = "\u00CD\u00CB\u00B3\u00F6";
    static constexpr const char* kBigNativeFlagLine =
        "\u00C5\u00D0\u00B6\u00CF\u00CA\u00C7\u00B7\u00F1\u00D3\u00D0\u00D4\u00AD\u00C9\u00FA\u00CC\u00F9\u00C6\u00AC";

    void Login() override;
    void Logout() override;
    void ShowBanner(const std::string& msg) override;
    void HideBanner() override;
    void ShowSplash() override {}
    void ShowInters() override;
    void ShowReward() override;
    void Exit() override;
    void queryGameData(const std::string&) override {}
    void Openforum() override {}
    [[nodiscard]] bool getBigNativeFlag() override;
    [[nodiscard]] bool getIntersFlag() override;
    [[nodiscard]] bool getVideoFlag() override;
    void showBigNative() override;
    void hideBigNative() override;
    void checkBigNative() override {}
    void OpenMoreGame() override {}
    [[nodiscard]] bool isSupportExit() override { return true; }
    void UmCustomEvent(const std::string& eventName) override;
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
    void ShowHiddenVideo() override {}
    void ShowFloatIcon(float, float) override {}
    void HideFloatIcon() override {}
    void CentermutualPush(int32_t valueType) override;
    void getBlockedWords(const std::string&) override {}
    [[nodiscard]] int32_t requestChannelValue() override { return 0; }

private:
    [[nodiscard]] IOSSDKManager& native() const;

    engine::Engine& engine_;
};

}  // namespace VelaSDK
