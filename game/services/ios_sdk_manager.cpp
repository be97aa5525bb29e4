/*
 * Creates the manager's scene object on demand and lists the operations that can be called by
 * name. Instance is the way in: it returns the stored component or builds the object, its
 * component and the iOS callback object in one go.
 */
#include "game/services/ios_sdk_manager.h"

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "game/services/ios_quilo_callback.h"

namespace VelaSDK {

engine::Ref<IOSSDKManager> IOSSDKManager::_instance;

// Operations that take two arguments or return a value are not in this table. ShowRating is the
// one entry here that takes an argument.
void IOSSDKManager::describe(engine::TypeBuilder<IOSSDKManager>& t) {
    t.op("PelSDKInit", &IOSSDKManager::PelSDKInit)
        .op("PelSDKLogin", &IOSSDKManager::PelSDKLogin)
        .op("PelSDKLogOut", &IOSSDKManager::PelSDKLogOut)
        .op("PelSDKSwitchAccount", &IOSSDKManager::PelSDKSwitchAccount)
        .op("PelSdkShowBanner", &IOSSDKManager::PelSdkShowBanner)
        .op("PelSdkHiddenBanner", &IOSSDKManager::PelSdkHiddenBanner)
        .op("PelSdkShowInters", &IOSSDKManager::PelSdkShowInters)
        .op("PelSdkShowVideo", &IOSSDKManager::PelSdkShowVideo)
        .op("ShowRating", &IOSSDKManager::ShowRating)
        .op("GameCenter", &IOSSDKManager::GameCenter)
        .op("ShowAchievementUI", &IOSSDKManager::ShowAchievementUI)
        .op("ShowNativeAd", &IOSSDKManager::ShowNativeAd)
        .op("HiddenNativeAd", &IOSSDKManager::HiddenNativeAd)
        .op("ShowBigNative", &IOSSDKManager::ShowBigNative)
        .op("HiddenBigNative", &IOSSDKManager::HiddenBigNative)
        .op("GameCenterMutualPush", &IOSSDKManager::GameCenterMutualPush)
        .op("GameOverMutualPush", &IOSSDKManager::GameOverMutualPush)
        .op("HiddenMutualPush", &IOSSDKManager::HiddenMutualPush);
}

IOSSDKManager& IOSSDKManager::Instance(engine::Engine& engine) {
    if (IOSSDKManager* stored = _instance.get()) return *stored;
    engine::SceneObject& object = engine.CreateObject("IOSSDKManager");
    IOSSDKManager& manager = object.AddComponent<IOSSDKManager>();
    // Stored before the callback object is set up, so a nested call of Instance during that step
    // would find this manager and not build a second one.
    _instance = manager.ref<IOSSDKManager>();
    (void)IosQuiloCallBack::InitCallback(engine);
    engine.KeepAlive(object);
    return manager;
}

// Drops the handle only. The scene object is not destroyed here, so the next Instance builds a new
// one regardless.
void IOSSDKManager::ResetForTests() { _instance.reset(); }

}  // namespace VelaSDK
