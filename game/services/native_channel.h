#pragma once
// The message channel between the Android back-end and the native side. Requests go out as a
// code of SendAndroid with one text; availability flags and the channel value are direct calls of
// the native side's methods; reports come back as JSON texts, collected by poll() once a frame on
// the game thread and handed to NativeCallbackReceiver.
//
// A channel whose native side is gone answers every call with false or 0 and reports nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VelaSDK {

// What the native side said since the last poll.
struct NativeEvents {
    std::vector<std::string> reports;    // report texts, in the order sent
    std::vector<std::string> logLines;   // the native side's own lines for the log
    std::optional<std::string> overlay;  // the text now shown over the game ("" when nothing is)
    bool quit = false;                   // the native side ended the application
};

class NativeChannel {
public:
    virtual ~NativeChannel() = default;

    virtual void send(int32_t code, const std::string& text) = 0;
    [[nodiscard]] virtual bool callBool(std::string_view method) = 0;
    [[nodiscard]] virtual int32_t callInt(std::string_view method) = 0;
    // Collects what the native side said up to `unscaledSeconds` of the game's unscaled time.
    virtual void poll(double unscaledSeconds, NativeEvents& out) = 0;
};

}  // namespace VelaSDK
