#pragma once
// The back-end of the Android channel: every request goes to the native side over the native
// message channel as a code of SendAndroid and its text; flags and the channel value are direct
// calls of the native side's methods. Reports come back through NativeCallbackReceiver.
//
// Without a channel (no native side could be reached) every request is dropped, every
// advertisement answers "not available" (a rewarded video meets the facade's "no advertisement"
// toast and never freezes the game), and no report ever comes back.

#include <memory>

#include "game/services/native_channel.h"
#include "game/services/vela_sdk_interface.h"

namespace VelaSDK {

class SDKInterfaceAndroid final : public VelaSDKInterface {
public:
    explicit SDKInterfaceAndroid(std::unique_ptr<NativeChannel> channel = nullptr) : channel_(std::move(channel)) {}

    // The channel, or nullptr when there is no native side.
    [[nodiscard]] NativeChannel* channel() const { return channel_.get(); }

    // The text forms of the requests that carry more than one value.
    [[nodiscard]] static std::string customEventsText(const std::string& eventName, const std::string& str);
    [[nodiscard]] static std::string gameArchiveText(const std::string& version, const std::string& data);
    [[nodiscard]] static std::string floatIconText(float posx, float posy);

    void Login() override;
    void Logout() override;
    void ShowBanner(const std::string& msg) override;
    void HideBanner() override;
    void ShowSplash() override;
    void ShowInters() override;
    void ShowReward() override;
    void Exit() override;
    void queryGameData(const std::string& Url) override;
    void Openforum() override;
    [[nodiscard]] bool getBigNativeFlag() override;
    [[nodiscard]] bool getIntersFlag() override;
    [[nodiscard]] bool getVideoFlag() override;
    void showBigNative() override;
    void hideBigNative() override;
    void checkBigNative() override;
    void OpenMoreGame() override;
    [[nodiscard]] bool isSupportExit() override;
    void UmCustomEvent(const std::string& eventName) override;
    [[nodiscard]] bool getNativeIntersFlag() override;
    void showNativeInters() override;
    void switchAccount() override;
    void setVibrator(int32_t vibratorTime) override;
    void UmRegisterEvent(const std::string& eventName) override;
    void UmCustomEvents(const std::string& eventName, const std::string& str) override;
    void setGameArchive(const std::string& GameArchiveVersion, const std::string& data) override;
    void getGameArchive(const std::string& GameArchiveVersion) override;
    void ClearGameArchive(const std::string& gameArchiveVersion) override;
    [[nodiscard]] bool getHiddenVideoFlag() override;
    void ShowHiddenVideo() override;
    void ShowFloatIcon(float posx, float posy) override;
    void HideFloatIcon() override;
    void CentermutualPush(int32_t valueType) override;
    void getBlockedWords(const std::string& words) override;
    [[nodiscard]] int32_t requestChannelValue() override;

private:
    void send(int32_t code, const std::string& text = {});
    [[nodiscard]] bool flag(std::string_view method);

    std::unique_ptr<NativeChannel> channel_;
};

}  // namespace VelaSDK
