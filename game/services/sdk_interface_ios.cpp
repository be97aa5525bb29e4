/*
 * Translates requests of the contract into calls of the iOS native manager, which native() looks
 * up again through the engine for each call instead of storing it. Leaving the game is the
 * exception: it goes to the engine's application.
 */
#include "game/services/sdk_interface_ios.h"

#include "engine/app_platform/application.h"
#include "engine/core/engine.h"
#include "game/services/ios_sdk_manager.h"

namespace VelaSDK {

IOSSDKManager& SDKInterfaceIOS::native() const { return IOSSDKManager::Instance(engine_); }

void SDKInterfaceIOS::Login() { native().PelSDKLogin(); }
void SDKInterfaceIOS::Logout() { native().PelSDKLogOut(); }
// The message is dropped because the manager's banner call takes no text.
void SDKInterfaceIOS::ShowBanner(const std::string& /*msg*/) { native().PelSdkShowBanner(); }
void SDKInterfaceIOS::HideBanner() { native().PelSdkHiddenBanner(); }
void SDKInterfaceIOS::ShowInters() { native().PelSdkShowInters(); }
void SDKInterfaceIOS::ShowReward() { native().PelSdkShowVideo(); }

void SDKInterfaceIOS::Exit() {
    engine_.log().info(kExitLine);
    engine::Application::of(engine_).Quit();
}

bool SDKInterfaceIOS::getBigNativeFlag() {
    // Written on every query, so the line also appears when the answer is false.
    engine_.log().info(kBigNativeFlagLine);
    return native().GetNativeFlag();
}

bool SDKInterfaceIOS::getIntersFlag() { return native().GetIntersFlag(); }
bool SDKInterfaceIOS::getVideoFlag() { return native().GetRewradVideoFlag(); }
void SDKInterfaceIOS::showBigNative() { native().ShowBigNative(); }
void SDKInterfaceIOS::hideBigNative() { native().HiddenBigNative(); }
void SDKInterfaceIOS::UmCustomEvent(const std::string& eventName) { native().ReportCustomEvents(eventName, ""); }

// Each of 1, 2 and 3 selects its own manager call; any other number, such as 0, is ignored without
// a log line.
void SDKInterfaceIOS::CentermutualPush(int32_t valueType) {
    switch (valueType) {
        case 1:
            native().GameCenterMutualPush();
            break;
        case 2:
            native().GameOverMutualPush();
            break;
        case 3:
            native().HiddenMutualPush();
            break;
        default:
            break;
    }
}

}  // namespace VelaSDK
