/*
 * Turns text messages from the iOS side into settings writes, hook calls and a facade callback.
 * InitCallback returns the stored component or creates one on a new object, and describe lists the
 * operations that can be called on it by name. Login and logout write the same settings key, and a
 * login message ends in one of two optional hooks.
 */
#include "game/services/ios_quilo_callback.h"

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "game/services/sdk_manager.h"

namespace VelaSDK {

engine::Ref<IosQuiloCallBack> IosQuiloCallBack::_instance;

void IosQuiloCallBack::describe(engine::TypeBuilder<IosQuiloCallBack>& t) {
    t.op("LogoInCallBack", &IosQuiloCallBack::LogoInCallBack)
        .op("LogoOutCallBack", &IosQuiloCallBack::LogoOutCallBack)
        .op("ShowVideoCallBack", &IosQuiloCallBack::ShowVideoCallBack)
        .op("GameCenterCallBack", &IosQuiloCallBack::GameCenterCallBack)
        .op("ShowOnLoginSuccessful", &IosQuiloCallBack::ShowOnLoginSuccessful)
        .op("ShowOnLoginFailed", &IosQuiloCallBack::ShowOnLoginFailed);
}

IosQuiloCallBack& IosQuiloCallBack::InitCallback(engine::Engine& engine) {
    if (IosQuiloCallBack* stored = _instance.get()) return *stored;
    engine::SceneObject& object = engine.CreateObject("OSEvent");
    IosQuiloCallBack& callback = object.AddComponent<IosQuiloCallBack>();
    _instance = callback.ref<IosQuiloCallBack>();
    engine.KeepAlive(object);
    return callback;
}

void IosQuiloCallBack::ResetForTests() { _instance.reset(); }

// Covers a component made by other means than InitCallback. Such a one is kept alive but not
// stored, so InitCallback would still create its own.
void IosQuiloCallBack::Awake() { engine().KeepAlive(object()); }

void IosQuiloCallBack::LogoInCallBack(const std::string& msg) {
    if (msg == "200") {
        LogInfo("回调登录成功");
        engine().prefs().SetInt(kLogoKey, 100);
        // Saved before the hook runs, so a hook that reads the settings already finds 100.
        engine().prefs().Save();
        ShowOnLoginSuccessful();
    } else {
        // A failed login leaves the stored value alone: an earlier 100 stays 100.
        LogInfo("回调登录失败");
        ShowOnLoginFailed();
    }
}

void IosQuiloCallBack::LogoOutCallBack(const std::string& /*msg*/) {
    engine().prefs().SetInt(kLogoKey, 0);
    engine().prefs().Save();
    LogInfo("回调登出");
}

void IosQuiloCallBack::ShowVideoCallBack(const std::string& /*msg*/) {
    VelaSDKInterface::Raise(SDKManager::_velaSDKInterface(engine()).OnRewardVideo, std::string("1"));
    LogInfo("播放激励视频回调");
}

void IosQuiloCallBack::GameCenterCallBack(const std::string& msg) { LogInfo(msg == "0" ? "失败" : "成功"); }

void IosQuiloCallBack::ShowOnLoginSuccessful() {
    // Calling an empty std::function throws, hence the test.
    if (OnLoginSuccessful) OnLoginSuccessful();
}

void IosQuiloCallBack::ShowOnLoginFailed() {
    if (OnLoginFailed) OnLoginFailed();
}

}  // namespace VelaSDK
