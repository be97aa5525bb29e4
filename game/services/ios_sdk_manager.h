#pragma once
// The iOS native manager: the iOS back-end and the facade's iOS-only operations reach the native
// iOS SDK through it. This build makes no native iOS calls: each operation has a fixed effect,
// nothing for most of them, the empty text for the cloud key-value store, 0 for GetResult and
// false for every availability flag.
//
// Lifetime: a component on its own scene object "IOSSDKManager", created by the first Instance()
// together with the iOS callback object, kept alive across scene loads, recreated if destroyed.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Engine;
}

namespace VelaSDK {

class IOSSDKManager : public engine::Component {
public:
    static void describe(engine::TypeBuilder<IOSSDKManager>& t);

    [[nodiscard]] static IOSSDKManager& Instance(engine::Engine& engine);
    static void ResetForTests();

    void PelSDKInit() {}
    void PelSDKLogin() {}
    void PelSDKLogOut() {}
    void PelSDKSwitchAccount() {}
    void PelSdkShowBanner() {}
    void PelSdkHiddenBanner() {}
    void PelSdkShowInters() {}
    void PelSdkShowVideo() {}
    void SetUpKeyValueICloudStoreWithKey(const std::string& /*key*/, const std::string& /*value*/) {}
    [[nodiscard]] std::string GetKeyValueICloudStoreWithKey(const std::string& /*key*/) { return {}; }
    void ShowRating(const std::string& /*appId*/) {}
    void ReportCustomEvents(const std::string& /*eventName*/, const std::string& /*jsontext*/) {}
    [[nodiscard]] int32_t GetResult(int32_t /*index*/) { return 0; }
    void GameCenter() {}
    void ShowAchievementUI() {}
    void SetAchievementProgress(const std::string& /*achievementId*/, float /*progress*/) {}
    void ShowNativeAd() {}
    void HiddenNativeAd() {}
    [[nodiscard]] bool GetSplashFlag() { return false; }
    [[nodiscard]] bool GetIntersFlag() { return false; }
    [[nodiscard]] bool GetBannerFlag() { return false; }
    [[nodiscard]] bool GetRewradVideoFlag() { return false; }
    [[nodiscard]] bool GetNativeFlag() { return false; }
    void ShowBigNative() {}
    void HiddenBigNative() {}
    void GameCenterMutualPush() {}
    void GameOverMutualPush() {}
    void HiddenMutualPush() {}

private:
    static engine::Ref<IOSSDKManager> _instance;
};

}  // namespace VelaSDK
