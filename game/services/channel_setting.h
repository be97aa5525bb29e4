#pragma once
// The build's distribution channel, which decides the services back-end and a few advertising
// rules:
//   NoAd       no advertisements (the default): the no-ad back-end;
//   StoreTest  the store's review build: the Android back-end, but no banner or big native;
//   Android    the Android back-end, whose native side here is the advertising simulator.
// The command line chooses it (the app calls setChannel from --channel noad|storetest|android);
// otherwise the profile's settings-store key "channel" does (0 no-ad, 1 store test, 2 android).
// The services back-end is chosen once per process, so a change after its first use only
// affects the store-test rules.
//
// Install: ChannelSetting::of(engine) returns the engine's instance, adding it on first use.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"

namespace VelaSDK {

enum class Channel : int32_t {
    NoAd = 0,
    StoreTest = 1,
    Android = 2,
};

// "noad", "storetest" or "android"; nullopt for anything else.
[[nodiscard]] std::optional<Channel> parseChannel(std::string_view text);

class ChannelSetting final : public engine::Service {
public:
    static constexpr const char* kPrefsKey = "channel";

    explicit ChannelSetting(engine::Engine& engine) : Service(engine) {}

    [[nodiscard]] static ChannelSetting& of(engine::Engine& engine);

    // The command line's choice; it wins over the profile's setting.
    void setChannel(Channel channel) { override_ = channel; }
    void clearChannel() { override_.reset(); }

    // The command line's choice, else the profile's (an unknown stored value is logged and read
    // as the no-ad channel), else the no-ad channel.
    [[nodiscard]] Channel channel() const;
    [[nodiscard]] bool isNoAdChannel() const { return channel() == Channel::NoAd; }
    [[nodiscard]] bool isStoreTestChannel() const { return channel() == Channel::StoreTest; }

    // The native side of the Android back-end on this machine: the advertising simulator's
    // program and its options (the app sets it; empty: no native side).
    void setNativeSimulator(std::vector<std::string> command) { simulator_ = std::move(command); }
    [[nodiscard]] const std::vector<std::string>& nativeSimulator() const { return simulator_; }

private:
    std::optional<Channel> override_;
    std::vector<std::string> simulator_;
    mutable std::optional<int32_t> reportedStored_;  // the unknown stored value already logged
};

}  // namespace VelaSDK
