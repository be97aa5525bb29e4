#pragma once
// Codes of the requests the Android back-end sends to the native side, each with one text (the
// texts are written by SDKInterfaceAndroid). InitSDK, getBigNativeFlag and UmCustomEvents are part
// of the native side's table but never sent: flags are asked by direct calls, and several custom
// events travel under UmCustomEvent.

#include <cstdint>

namespace VelaSDK {

class SendAndroid {
public:
    static constexpr int32_t InitSDK = 0;
    static constexpr int32_t Login = 1;
    static constexpr int32_t ShowInterVideo = 3;
    static constexpr int32_t BannerAD = 4;
    static constexpr int32_t ShowRewardedVideo = 5;
    static constexpr int32_t Exit = 8;
    static constexpr int32_t ShowSplash = 11;
    static constexpr int32_t queryGameData = 12;
    static constexpr int32_t OpenMoment = 13;
    static constexpr int32_t HideBanner = 14;
    static constexpr int32_t getBigNativeFlag = 15;
    static constexpr int32_t hideBigNative = 16;
    static constexpr int32_t checkBigNative = 17;
    static constexpr int32_t OpenMoreGame = 18;
    static constexpr int32_t showBigNative = 19;
    static constexpr int32_t UmCustomEvent = 20;
    static constexpr int32_t UmCustomEvents = 21;
    static constexpr int32_t switchAccount = 22;
    static constexpr int32_t onLogout = 23;
    static constexpr int32_t UmRegisterEvent = 24;
    static constexpr int32_t setGameArchive = 25;
    static constexpr int32_t getGameArchive = 26;
    static constexpr int32_t showNativeInters = 27;
    static constexpr int32_t setVibrator = 28;
    static constexpr int32_t getBlockedWords = 30;
    static constexpr int32_t ClearGameArchive = 31;
    static constexpr int32_t showHiddenVideo = 32;
    static constexpr int32_t ShowFloatIcon = 34;
    static constexpr int32_t HideFloatIcon = 35;
    static constexpr int32_t CentermutualPush = 37;
};

}  // namespace VelaSDK
