/*
 * Works out the channel anew on each call: the override first, then the stored number, with no-ad
 * as the fallback. Nothing is cached, so a changed setting shows at the next read.
 */
#include "game/services/channel_setting.h"

#include <string>

#include "engine/core/engine.h"

namespace VelaSDK {

// The match is exact and case-sensitive: "Android" gives nullopt.
std::optional<Channel> parseChannel(std::string_view text) {
    if (text == "noad") return Channel::NoAd;
    if (text == "storetest") return Channel::StoreTest;
    if (text == "android") return Channel::Android;
    return std::nullopt;
}

ChannelSetting& ChannelSetting::of(engine::Engine& engine) {
    if (auto* setting = engine.service<ChannelSetting>()) return *setting;
    return engine.addService<ChannelSetting>();
}

Channel ChannelSetting::channel() const {
    if (override_) return *override_;
    const int32_t stored = engine().prefs().GetInt(kPrefsKey, static_cast<int32_t>(Channel::NoAd));
    switch (stored) {
        case static_cast<int32_t>(Channel::NoAd):
            return Channel::NoAd;
        case static_cast<int32_t>(Channel::StoreTest):
            return Channel::StoreTest;
        case static_cast<int32_t>(Channel::Android):
            return Channel::Android;
        default:
            // Only the last unknown value is remembered: reading 7 twice logs once, while 7, 8, 7
            // logs three times. This keeps frequent calls from flooding the log.
            if (reportedStored_ == stored) return Channel::NoAd;
            reportedStored_ = stored;
            engine().log().error("SDK: unknown channel " + std::to_string(stored) + " in setting \"" + kPrefsKey +
                                 "\"; using the no-ad channel");
            return Channel::NoAd;
    }
}

}  // namespace VelaSDK
