#pragma once
// The receiver of the native SDK's reports. It lives for the process, is created by its first
// Init(), and holds two flags of the process's account state.

namespace VelaSDK {

class NativeCallbackReceiver {
public:
    // The receiver, created on first use.
    static NativeCallbackReceiver& Init();
    // Forgets the receiver and its flags (tests only).
    static void ResetForTests();

    bool loggedIn = false;    // a login succeeded in this process
    bool loginShown = false;  // the start-up splash step already ran in this process

private:
    NativeCallbackReceiver() = default;
};

}  // namespace VelaSDK
