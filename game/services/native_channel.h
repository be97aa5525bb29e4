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

// An advertisement the native side shows over the game: where ("full", "banner", "native",
// "icon", "promo") and its text.
struct OverlayItem {
    std::string slot;
    std::string text;
    bool operator==(const OverlayItem&) const = default;
};

// What the native side said since the last poll.
struct NativeEvents {
    std::vector<std::string> reports;                  // report texts, in the order sent
    std::vector<std::string> logLines;                 // the native side's own lines for the log
    std::vector<std::string> errors;                   // what went wrong with the channel itself
    std::optional<std::vector<OverlayItem>> overlays;  // everything now shown, when that changed
    bool quit = false;                                 // the native side ended the application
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
