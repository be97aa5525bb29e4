// The facade's operations besides advertising: analytics, game data, the cloud archive, blocked
// words, the channel value, cross-promotion, account, leaving (also by the device keys) and the
// iOS-only operations.
#include <nlohmann/json.hpp>

#include "engine/app_platform/application.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/services/ios_sdk_manager.h"
#include "game/services/native_callback_receiver.h"
#include "game/services/sdk_manager.h"

namespace VelaSDK {

namespace {

// Archive replies: the text of the reply object's "gameArchive" member (a JSON string's
// characters, any other value's JSON text) goes to the callback; anything else is dropped.
class ArchiveListener {
public:
    // The callback and the facade reference are kept as members because the listener sits in a
    // back-end slot and runs only when the reply arrives, after the request method has returned.
    ArchiveListener(StringCallback callback, engine::Ref<engine::SceneObject> facade)
        : callback_(std::move(callback)), facade_(std::move(facade)) {}

    void operator()(const std::string& reply) const {
        // With exceptions off, text that is not JSON becomes a discarded value, for which
        // is_object() is false, so a malformed reply takes the same path as one without the
        // member.
        const nlohmann::json doc = nlohmann::json::parse(reply, nullptr, /*allow_exceptions=*/false);
        const bool usable = doc.is_object() && doc.contains("gameArchive");
        if (!usable) {
            // The reference is resolved at reply time; when it gives null, the reply is still
            // dropped, just without a log line.
            if (auto* object = facade_.get())
                object->engine().log().error("SDK: archive reply without a \"gameArchive\" member dropped");
            return;
        }
        // Tested after the reply itself, so an unusable reply is logged even when the caller gave
        // no callback.
        if (!callback_) return;
        const nlohmann::json& archive = doc["gameArchive"];
        // {"gameArchive":"abc"} delivers abc without quotes, while {"gameArchive":{"lv":3}}
        // delivers the text {"lv":3}; a null member arrives as the text null.
        callback_(archive.is_string() ? archive.get<std::string>() : archive.dump());
    }

private:
    StringCallback callback_;
    engine::Ref<engine::SceneObject> facade_;
};

// The returned function is non-empty even for an empty `callback`; the test inside matters because
// calling an empty std::function throws std::bad_function_call.
StringCallback passThrough(StringCallback callback) {
    return [callback = std::move(callback)](const std::string& text) {
        if (callback) callback(text);
    };
}

}  // namespace

// --- Analytics, game data, archive, blocked words, channel value --------------------------------

void SDKManager::UmCustomeEvent(const std::string& eventName) { backEnd().UmCustomEvent(eventName); }

// `str` is handed on as given; its format is not checked here.
void SDKManager::UmCustomeEvents(const std::string& eventName, const std::string& str) {
    backEnd().UmCustomEvents(eventName, str);
}

void SDKManager::QueryGameData(const std::string& url, StringCallback callback) {
    VelaSDKInterface& sdk = backEnd();
    // The slot is filled before the request goes out, so a reply raised during the call itself
    // already finds this callback.
    sdk.OnResourceResult = passThrough(std::move(callback));
    sdk.queryGameData(url);
}

// Setting, getting and clearing share the one OnGameArchiveResult slot, and a reply is not matched
// to its request: it goes to the callback of whichever operation was called last. Wait for one
// reply before starting the next operation.
void SDKManager::SetGameArchive(const std::string& id, const std::string& data, StringCallback callback) {
    VelaSDKInterface& sdk = backEnd();
    sdk.OnGameArchiveResult = ArchiveListener(std::move(callback), self());
    sdk.setGameArchive(id, data);
}

void SDKManager::GetGameArchive(const std::string& id, StringCallback callback) {
    VelaSDKInterface& sdk = backEnd();
    sdk.OnGameArchiveResult = ArchiveListener(std::move(callback), self());
    sdk.getGameArchive(id);
}

void SDKManager::ClearGameArchive(const std::string& id, StringCallback callback) {
    VelaSDKInterface& sdk = backEnd();
    sdk.OnGameArchiveResult = ArchiveListener(std::move(callback), self());
    sdk.ClearGameArchive(id);
}

void SDKManager::GetBlockedWords(const std::string& str, BlockedWordsCallback callback) {
    VelaSDKInterface& sdk = backEnd();
    sdk.OnBlockedWordsResult = [callback = std::move(callback)](bool reqSuccess, bool isContain) {
        if (callback) callback(reqSuccess, isContain);
    };
    // An empty text is sent as the word "default", so the back-end gets a non-empty string from
    // here in every case.
    sdk.getBlockedWords(str.empty() ? "default" : str);
}

int32_t SDKManager::RequestChannelValue() { return backEnd().requestChannelValue(); }

// --- Cross-promotion, more games, account, leaving ------------------------------------------------

void SDKManager::CentermutualPush() { backEnd().CentermutualPush(1); }
void SDKManager::SelectmutualPush() { backEnd().CentermutualPush(2); }
void SDKManager::HiddenMutualPush() { backEnd().CentermutualPush(3); }
void SDKManager::OpenMoreGame() { backEnd().OpenMoreGame(); }

void SDKManager::Login() {
    // The login state is kept by NativeCallbackReceiver, not by the facade; a second login is
    // logged and not forwarded.
    if (NativeCallbackReceiver::Init().loggedIn) {
        LogInfo("玩家已经登录");
        return;
    }
    backEnd().Login();
}

void SDKManager::LogOut() {
    // The counterpart of the test in Login(): with nobody logged in, the request is dropped
    // without a log line.
    if (NativeCallbackReceiver::Init().loggedIn) backEnd().Logout();
}

// Unlike LogOut(), this is forwarded whether or not a player is logged in.
void SDKManager::SwitchAccount() { backEnd().switchAccount(); }
void SDKManager::Exit() { backEnd().Exit(); }

void SDKManager::Update() {
    // The keys leave the game on Android alone; elsewhere Escape keeps whatever meaning other code
    // gives it.
    if (engine::Application::of(engine()).platform() != engine::RuntimePlatform::Android) return;
    const auto* input = engine().service<engine::input::Input>();
    if (!input) return;
    if (input->keyWentDown(engine::input::Key::Escape)) Exit();
    if (input->keyWentDown(engine::input::Key::Home)) Exit();
}

// --- iOS only ---------------------------------------------------------------------------------------

void SDKManager::CloudUpload(const std::string& key, const std::string& value) {
    // The operations of this section go straight to IOSSDKManager instead of through backEnd(),
    // and unlike Update() they make no platform test here.
    IOSSDKManager::Instance(engine()).SetUpKeyValueICloudStoreWithKey(key, value);
}

std::string SDKManager::Cloudload(const std::string& key) {
    // The value is returned directly, whereas GetGameArchive() delivers its reply through a
    // callback.
    return IOSSDKManager::Instance(engine()).GetKeyValueICloudStoreWithKey(key);
}

void SDKManager::Rate(const std::string& appId) { IOSSDKManager::Instance(engine()).ShowRating(appId); }

void SDKManager::UmCustomEventIOS(const std::string& eventName, const std::string& json) {
    IOSSDKManager::Instance(engine()).ReportCustomEvents(eventName, json);
}

void SDKManager::GameCenter() { IOSSDKManager::Instance(engine()).GameCenter(); }
void SDKManager::ShowAchievementUI() { IOSSDKManager::Instance(engine()).ShowAchievementUI(); }

void SDKManager::SetAchievementProgress(const std::string& achievementId, float progress) {
    IOSSDKManager::Instance(engine()).SetAchievementProgress(achievementId, progress);
}

}  // namespace VelaSDK
