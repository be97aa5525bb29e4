/*
 * Carries every request of the contract to the native side as one message: a SendAndroid code and
 * a single text. Requests go through send() and yes-or-no queries through flag(), which calls a
 * native method by name and returns its answer at once. Requests with two values are first packed
 * into one string by the static text builders, since a message has room for only one. A missing
 * channel is handled in send(), flag() and requestChannelValue(), so the other methods need no
 * test of their own.
 */
#include "game/services/sdk_interface_android.h"

#include <array>
#include <charconv>
#include <cmath>

#include "game/services/send_android.h"

namespace VelaSDK {

// Joined by one space with nothing escaped: "level" and "3" travel as "level 3".
std::string SDKInterfaceAndroid::customEventsText(const std::string& eventName, const std::string& str) {
    return eventName + " " + str;
}

// The version comes first and an underscore ends it: version "2" and data "{}" give "2_{}".
std::string SDKInterfaceAndroid::gameArchiveText(const std::string& version, const std::string& data) {
    return version + "_" + data;
}

namespace {
// The shortest text that reads back as the same float (0.1f is "0.1", not its double's digits);
// JSON has no infinities or NaN, so those travel as null.
std::string jsonNumber(float value) {
    // Has to come before the conversion, because std::to_chars reports no error for these values
    // and would write inf or nan into the JSON.
    if (!std::isfinite(value)) return "null";
    // Ample room: the longest shortest-form float, such as -1.17549435e-38, takes 15 characters,
    // which is why the error code of the result is not looked at.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // std::to_chars writes no terminating zero, so the end of the text is taken from result.ptr.
    return std::string(buffer.data(), result.ptr);
}
}  // namespace

// The numbers stand unquoted: 0.5 and -2 give {"PosX":0.5,"PosY":-2}.
std::string SDKInterfaceAndroid::floatIconText(float posx, float posy) {
    return "{\"PosX\":" + jsonNumber(posx) + ",\"PosY\":" + jsonNumber(posy) + "}";
}

// A request without a channel vanishes without a log line or a return value, so a caller cannot
// tell it from a sent one.
void SDKInterfaceAndroid::send(int32_t code, const std::string& text) {
    if (channel_) channel_->send(code, text);
}

// The && keeps a null channel from being used and answers false, which in turn closes the facade's
// availability gates.
bool SDKInterfaceAndroid::flag(std::string_view method) { return channel_ && channel_->callBool(method); }

// Code names do not always match the method names: Logout sends onLogout, Openforum sends
// OpenMoment and ShowInters sends ShowInterVideo.
void SDKInterfaceAndroid::Login() { send(SendAndroid::Login); }
void SDKInterfaceAndroid::Logout() { send(SendAndroid::onLogout); }
void SDKInterfaceAndroid::ShowBanner(const std::string& msg) { send(SendAndroid::BannerAD, msg); }
void SDKInterfaceAndroid::HideBanner() { send(SendAndroid::HideBanner); }
void SDKInterfaceAndroid::ShowSplash() { send(SendAndroid::ShowSplash); }
void SDKInterfaceAndroid::ShowInters() { send(SendAndroid::ShowInterVideo); }
void SDKInterfaceAndroid::ShowReward() { send(SendAndroid::ShowRewardedVideo); }
void SDKInterfaceAndroid::Exit() { send(SendAndroid::Exit); }
void SDKInterfaceAndroid::queryGameData(const std::string& Url) { send(SendAndroid::queryGameData, Url); }
void SDKInterfaceAndroid::Openforum() { send(SendAndroid::OpenMoment); }
bool SDKInterfaceAndroid::getBigNativeFlag() { return flag("getBigNativeFlag"); }
bool SDKInterfaceAndroid::getIntersFlag() { return flag("getIntersFlag"); }
bool SDKInterfaceAndroid::getVideoFlag() { return flag("getVideoFlag"); }
void SDKInterfaceAndroid::showBigNative() { send(SendAndroid::showBigNative); }
void SDKInterfaceAndroid::hideBigNative() { send(SendAndroid::hideBigNative); }
void SDKInterfaceAndroid::checkBigNative() { send(SendAndroid::checkBigNative); }
void SDKInterfaceAndroid::OpenMoreGame() { send(SendAndroid::OpenMoreGame); }
bool SDKInterfaceAndroid::isSupportExit() { return flag("isSupportExit"); }
void SDKInterfaceAndroid::UmCustomEvent(const std::string& eventName) { send(SendAndroid::UmCustomEvent, eventName); }
bool SDKInterfaceAndroid::getNativeIntersFlag() { return flag("getNativeIntersFlag"); }
void SDKInterfaceAndroid::showNativeInters() { send(SendAndroid::showNativeInters); }
void SDKInterfaceAndroid::switchAccount() { send(SendAndroid::switchAccount); }
void SDKInterfaceAndroid::setVibrator(int32_t vibratorTime) {
    send(SendAndroid::setVibrator, std::to_string(vibratorTime));
}
void SDKInterfaceAndroid::UmRegisterEvent(const std::string& eventName) {
    send(SendAndroid::UmRegisterEvent, eventName);
}
// Uses the same code as UmCustomEvent; only the text differs, here with the second value after a
// space.
void SDKInterfaceAndroid::UmCustomEvents(const std::string& eventName, const std::string& str) {
    send(SendAndroid::UmCustomEvent, customEventsText(eventName, str));
}
void SDKInterfaceAndroid::setGameArchive(const std::string& GameArchiveVersion, const std::string& data) {
    send(SendAndroid::setGameArchive, gameArchiveText(GameArchiveVersion, data));
}
void SDKInterfaceAndroid::getGameArchive(const std::string& GameArchiveVersion) {
    send(SendAndroid::getGameArchive, GameArchiveVersion);
}
void SDKInterfaceAndroid::ClearGameArchive(const std::string& gameArchiveVersion) {
    send(SendAndroid::ClearGameArchive, gameArchiveVersion);
}
bool SDKInterfaceAndroid::getHiddenVideoFlag() { return flag("getHiddenVideoFlag"); }
void SDKInterfaceAndroid::ShowHiddenVideo() { send(SendAndroid::showHiddenVideo); }
void SDKInterfaceAndroid::ShowFloatIcon(float posx, float posy) {
    send(SendAndroid::ShowFloatIcon, floatIconText(posx, posy));
}
void SDKInterfaceAndroid::HideFloatIcon() { send(SendAndroid::HideFloatIcon); }
// The number is passed on as decimal text without a range check, unlike the iOS back-end, which
// acts on 1, 2 and 3 only.
void SDKInterfaceAndroid::CentermutualPush(int32_t valueType) {
    send(SendAndroid::CentermutualPush, std::to_string(valueType));
}
void SDKInterfaceAndroid::getBlockedWords(const std::string& words) { send(SendAndroid::getBlockedWords, words); }
// Without a channel the answer is 0, the same value the iOS and no-ad back-ends give.
int32_t SDKInterfaceAndroid::requestChannelValue() { return channel_ ? channel_->callInt("requestChannelValue") : 0; }

}  // namespace VelaSDK
