#pragma once
// Codes of the reports the native Android side sends back, as the "type" of a report's JSON text
// (what each one raises is NativeCallbackReceiver's). Code 11, negative codes and codes above 14
// mean nothing.

#include <cstdint>

namespace VelaSDK {

class FromAndroid {
public:
    static constexpr int32_t InitSDKSuccessful = 0;
    static constexpr int32_t InitSDKFail = 1;
    static constexpr int32_t LoginSuccess = 2;
    static constexpr int32_t LoginFail = 3;
    static constexpr int32_t Exit = 4;
    static constexpr int32_t onResult = 7;
    static constexpr int32_t onResourceResult = 8;
    static constexpr int32_t LogOut = 9;
    static constexpr int32_t onSwitchAccount = 10;
    static constexpr int32_t getGameArchive = 12;
    static constexpr int32_t OnSelectResult = 13;
    static constexpr int32_t onAdResult = 14;
};

}  // namespace VelaSDK
