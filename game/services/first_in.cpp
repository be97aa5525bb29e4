/*
 * Sets up the SDK when a start-up object wakes: it records the object as the process's instance,
 * fills the login and initialisation callbacks, and shows the splash unless that has already
 * happened. The login and splash flags live in NativeCallbackReceiver, so they do not depend on
 * the life of a start-up object.
 */
#include "game/services/first_in.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "game/services/native_callback_receiver.h"
#include "game/services/sdk_manager.h"

namespace VelaSDK {

engine::Ref<FirstIn> FirstIn::Instance;

void FirstIn::describe(engine::TypeBuilder<FirstIn>&) {}

namespace {

// The four shared callbacks: made once per process and filled into the slots by every start-up
// object. They log through the process's start-up object; the logged-in flag is set either way.
struct StartUpCallbacks {
    VoidCallback loginSuccess, loginFail, initSuccess, initFail;
};

std::optional<StartUpCallbacks>& sharedCallbacks() {
    static std::optional<StartUpCallbacks> shared;
    return shared;
}

}  // namespace

// Empties the instance and the shared callbacks only; the receiver's loggedIn and loginShown flags
// keep their values.
void FirstIn::ResetForTests() {
    Instance.reset();
    sharedCallbacks().reset();
}

void FirstIn::log(bool error, const char* text) {
    // Looks the object up at the time of the call, so the callbacks capture nothing and can
    // outlive it. With no live instance the message is dropped.
    if (FirstIn* first = Instance.get()) error ? first->LogError(text) : first->LogInfo(text);
}

void FirstIn::fillCallbacks() {
    auto& shared = sharedCallbacks();
    if (!shared) {
        shared = StartUpCallbacks{
            .loginSuccess =
                [] {
                    log(false, "登录成功,进入游戏...");
                    NativeCallbackReceiver::Init().loggedIn = true;
                },
            .loginFail = [] { log(true, "登录失败！"); },
            .initSuccess = [] { log(false, "初始化成功，登录游戏"); },
            .initFail = [] { log(false, "SDK初始化失败！"); },
        };
    }
    VelaSDKInterface& sdk = SDKManager::_velaSDKInterface(engine());
    sdk.OnLoginSuccess = shared->loginSuccess;
    sdk.OnLoginFail = shared->loginFail;
    sdk.OnInitSDKSuccessful = shared->initSuccess;
    sdk.OnInitSDKFail = shared->initFail;
}

void FirstIn::Awake() {
    FirstIn* stored = Instance.get();
    // The handle gives null once the earlier object is gone, so a new one can then take its place.
    if (stored && stored != this) {
        engine().DestroyImmediate(object());
    } else {
        Instance = ref<FirstIn>();
        engine().KeepAlive(object());
    }
    fillCallbacks();
    NativeCallbackReceiver& receiver = NativeCallbackReceiver::Init();
    if (!receiver.loggedIn && !receiver.loginShown) {
        // Set before the call, so a start-up object that wakes while the splash is being shown
        // does not ask for a second one.
        receiver.loginShown = true;
        SDKManager::Instance(engine()).ShowSplash();
    }
}

}  // namespace VelaSDK
