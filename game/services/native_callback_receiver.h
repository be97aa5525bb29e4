#pragma once
// The receiver of the native SDK's reports. It lives for the process, is created by its first
// Init(), and holds two flags of the process's account state.
//
// OnMessage takes one report text (FromAndroid codes; forms in native_report.h) on the game
// thread and raises the facade back-end's callback slot it names. A malformed report is dropped
// with an error line ("SDK: dropped a native report ...") and changes nothing.

#include <string_view>

namespace engine {
class Engine;
}

namespace VelaSDK {

class NativeCallbackReceiver {
public:
    // The receiver, created on first use.
    static NativeCallbackReceiver& Init();
    // Forgets the receiver and its flags (tests only).
    static void ResetForTests();

    // Carries one report out; false when it was dropped as malformed.
    bool OnMessage(engine::Engine& engine, std::string_view text);

    bool loggedIn = false;    // a login succeeded in this process
    bool loginShown = false;  // the start-up splash step already ran in this process

private:
    NativeCallbackReceiver() = default;
};

}  // namespace VelaSDK
