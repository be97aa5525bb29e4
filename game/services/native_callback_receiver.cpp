/*
 * Turns one native report into calls of the back-end's callback slots. OnMessage parses the outer
 * report, fetches the back-end from the facade and picks the slot by code; two of the codes carry
 * a second format inside msg, which is parsed before their slot is raised. Each parse failure goes
 * through dropped, whose false becomes the result of OnMessage.
 */
#include "game/services/native_callback_receiver.h"

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "game/services/from_android.h"
#include "game/services/native_report.h"
#include "game/services/sdk_manager.h"

namespace VelaSDK {

namespace {

std::unique_ptr<NativeCallbackReceiver>& stored() {
    static std::unique_ptr<NativeCallbackReceiver> receiver;
    return receiver;
}

// Returns false so that a caller can log and give up in one statement. The text goes through
// textForLog because a malformed report may hold control bytes or be very long.
bool dropped(engine::Engine& engine, std::string_view text, const std::string& reason) {
    engine.log().error("SDK: dropped a native report (" + reason + "): " + textForLog(text));
    return false;
}

// The pointer leads into the back-end object, so it must not be kept beyond the call. Null means
// there is no one to tell, which is not an error.
AdParamsCallback* slotOfKind(VelaSDKInterface& sdk, int32_t adType) {
    switch (adType) {
        case AdParams::AD_TYPE_SPLASH:
            return &sdk.OnSplashResult;
        case AdParams::AD_TYPE_BANNER:
            return &sdk.OnBannerResult;
        case AdParams::AD_TYPE_INTERSTITIAL:
            return &sdk.OnIntersResult;
        case AdParams::AD_TYPE_VIDEO:
            return &sdk.OnVideoResult;
        case AdParams::AD_TYPE_NATIVE:
            return &sdk.OnNativeResult;
        default:  // floating icons and unknown kinds have no slot on this channel
            return nullptr;
    }
}

}  // namespace

NativeCallbackReceiver& NativeCallbackReceiver::Init() {
    auto& receiver = stored();
    // The constructor is private, so std::make_unique could not call it.
    if (!receiver) receiver.reset(new NativeCallbackReceiver());
    return *receiver;
}

void NativeCallbackReceiver::ResetForTests() { stored().reset(); }

bool NativeCallbackReceiver::OnMessage(engine::Engine& engine, std::string_view text) {
    std::string error;
    const auto report = parseNativeReport(text, error);
    if (!report) return dropped(engine, text, error);

    // Everything is parsed before any slot is raised, so a malformed report changes nothing.
    VelaSDKInterface& sdk = SDKManager::_velaSDKInterface(engine);
    switch (report->type) {
        case FromAndroid::InitSDKSuccessful:
            VelaSDKInterface::Raise(sdk.OnInitSDKSuccessful);
            break;
        case FromAndroid::InitSDKFail:
            VelaSDKInterface::Raise(sdk.OnInitSDKFail);
            break;
        case FromAndroid::LoginSuccess:
            // Without a login handler the report has no effect at all, and loggedIn stays as it
            // was.
            if (!sdk.OnLoginSuccess) break;
            VelaSDKInterface::Raise(sdk.OnLoginSuccess);
            // Set after the raise, so a handler running for the first login still reads false.
            loggedIn = true;
            break;
        case FromAndroid::LoginFail:
            VelaSDKInterface::Raise(sdk.OnLoginFail);
            break;
        case FromAndroid::onResult:
            // One report serves two slots with the same text, the reward slot first.
            VelaSDKInterface::Raise(sdk.OnRewardVideo, report->msg);
            VelaSDKInterface::Raise(sdk.OnIntersClose, report->msg);
            break;
        case FromAndroid::onResourceResult:
            VelaSDKInterface::Raise(sdk.OnResourceResult, report->msg);
            break;
        case FromAndroid::LogOut:
            // loggedIn is left true here: it tells that a login has happened in this process, not
            // that an account is logged in now.
            VelaSDKInterface::Raise(sdk.OnLoginOut);
            break;
        case FromAndroid::onSwitchAccount:
            VelaSDKInterface::Raise(sdk.OnSwitchAccount);
            break;
        case FromAndroid::getGameArchive:
            VelaSDKInterface::Raise(sdk.OnGameArchiveResult, report->msg);
            break;
        case FromAndroid::OnSelectResult: {
            // For example, "True_False" raises the slot with true and then false.
            const auto words = parseBooleanWords(report->msg, error);
            if (!words) return dropped(engine, text, error);
            VelaSDKInterface::Raise(sdk.OnBlockedWordsResult, words->first, words->second);
            break;
        }
        case FromAndroid::onAdResult: {
            // Here msg is itself the text of a JSON object, so it is parsed a second time.
            auto params = parseAdStatus(report->msg, error);
            if (!params) return dropped(engine, text, error);
            // The parsed status has no member for the platform, so it is filled in here.
            params->platform = "android";
            if (AdParamsCallback* slot = slotOfKind(sdk, params->adType)) VelaSDKInterface::Raise(*slot, *params);
            break;
        }
        default:  // Exit, 11, negative codes and codes above 14 mean nothing here
            break;
    }
    // True means the report was well formed, not that a slot was raised: code 11 and an ad kind
    // without a slot end here too.
    return true;
}

}  // namespace VelaSDK
