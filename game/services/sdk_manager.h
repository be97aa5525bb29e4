#pragma once
// The services facade: the one door through which the game reaches the outside advertising and
// account SDK. It forwards each request to the services back-end, turns the back-end's reports
// into calls of the caller's actions, and applies the game's rules: a network and availability
// gate before a rewarded video, game time frozen while that video runs, at most one of banner and
// big native advertisement on screen, and no banner or big native on the store test channel.
//
// Lifetime: a component on its own scene object "SDKManager", created by the first Instance(),
// kept alive across scene loads, recreated if it was destroyed (destroying it quits the
// application). The back-end is created by the first _velaSDKInterface(), by the channel
// setting, and kept for the process. The two are independent of each other.
//
// Requests with status actions take them as an AdStatusActions record in the customary order,
// e.g. ShowInters(close, {.onLoadFailed = close, .onAdShowFailed = close, .OnAdClosed = close}).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/services/ad_listeners.h"
#include "game/services/native_channel.h"
#include "game/services/vela_sdk_interface.h"

namespace engine {
class Engine;
}

namespace VelaSDK {

class SDKManager : public engine::Component {
public:
    static void describe(engine::TypeBuilder<SDKManager>& t);

    // The facade of `engine`, created on first use.
    [[nodiscard]] static SDKManager& Instance(engine::Engine& engine);
    // The services back-end, created on first use: the no-ad back-end on the no-ad channel,
    // otherwise the Android back-end over the advertising simulator (started here; without one
    // every request is dropped). The choice holds for the process.
    [[nodiscard]] static VelaSDKInterface& _velaSDKInterface(engine::Engine& engine);

    // The back-end if one was created, else nullptr (never creates one).
    [[nodiscard]] static VelaSDKInterface* existingBackEnd() { return _interface.get(); }

    // Forgets the facade, the back-end and the native callback receiver; with `backEnd`, that
    // back-end is used from now on instead of a chosen one (tests only).
    static void ResetForTests(std::unique_ptr<VelaSDKInterface> backEnd = nullptr);

    // --- Rewarded and hidden video ----------------------------------------------------------
    // Without internet or without an available video: a toast, and none of the actions runs.
    // Otherwise game time freezes until the reward code arrives; "1" runs success, "0" fail.
    void ShowReward(Action success, Action fail = {}, AdStatusActions actions = {});
    // Runs only with internet and an available hidden video; never touches game time.
    void ShowHidenVideo(Action success, Action fail = {});

    // --- Interstitial -------------------------------------------------------------------------
    // closesuccess runs on the close code "106". Nothing is requested when none is available.
    void ShowInters();
    void ShowInters(Action closesuccess, AdStatusActions actions = {});

    // --- Banner and big native ------------------------------------------------------------------
    // Hides banner and big native, then shows the banner ("0" when no message is given).
    void ShowBanner();
    void ShowBanner(std::string msg, Action onAdClicked = {}, Action OnAdClosed = {});
    void HidenBanner();
    // When one is available: hides big native and banner, then shows the big native.
    void ShowBigNative();
    void ShowBigNative(AdStatusActions actions);
    void HidenBigNative();
    void ShowBigNativeInters();

    // --- Splash and floating icon ---------------------------------------------------------------
    void ShowSplash();
    void ShowSplash(AdStatusActions actions);
    void ShowFloatIcon(float x, float y, AdStatusActions actions = {});
    void HidenFloatIcon();

    // --- Analytics, game data, archive, blocked words, channel value ------------------------------
    void UmCustomeEvent(const std::string& eventName);
    void UmCustomeEvents(const std::string& eventName, const std::string& str);
    // The reply text, unchanged.
    void QueryGameData(const std::string& url, StringCallback callback);
    // The three archive requests share one slot: every archive reply goes to the callback of the
    // latest of them, as the text of the reply's "gameArchive" member.
    void SetGameArchive(const std::string& id, const std::string& data, StringCallback callback = {});
    void GetGameArchive(const std::string& id, StringCallback callback);
    void ClearGameArchive(const std::string& id, StringCallback callback);
    // An empty text asks about "default".
    void GetBlockedWords(const std::string& str, BlockedWordsCallback callback);
    [[nodiscard]] int32_t RequestChannelValue();

    // --- Cross-promotion, more games, account, leaving -------------------------------------------
    void CentermutualPush();
    void SelectmutualPush();
    void HiddenMutualPush();
    void OpenMoreGame();
    // Asks for a login unless one already succeeded in this process.
    void Login();
    // Asks for a logout only while logged in; the logged-in flag is left as it is.
    void LogOut();
    void SwitchAccount();
    void Exit();

    // --- iOS only: straight to the iOS native manager ---------------------------------------------
    void CloudUpload(const std::string& key, const std::string& value);
    [[nodiscard]] std::string Cloudload(const std::string& key);
    void Rate(const std::string& appId);
    void UmCustomEventIOS(const std::string& eventName, const std::string& json);
    void GameCenter();
    void ShowAchievementUI();
    void SetAchievementProgress(const std::string& achievementId, float progress);

    // On Android the device's back key (Escape) and then its Home key each leave through Exit().
    void Update() override;
    void OnDestroy() override;

private:
    static std::unique_ptr<VelaSDKInterface> _interface;
    static engine::Ref<SDKManager> _instance;

    [[nodiscard]] static std::unique_ptr<NativeChannel> startNativeSide(engine::Engine& engine);
    [[nodiscard]] VelaSDKInterface& backEnd() const;
    [[nodiscard]] engine::Ref<engine::SceneObject> self() const;

    // The gated requests behind the public ones.
    void ShowReward();
    void ShowHiddenVideo();
    void ShowIntersIfAvailable();

    [[nodiscard]] bool IsVideoFlag() const;
    [[nodiscard]] bool IsInterFlag() const;
    [[nodiscard]] bool IsBigNativeFlag() const;
    [[nodiscard]] bool IsNativeIntersFlag() const;
    [[nodiscard]] bool storeTestChannel() const;
    [[nodiscard]] bool internetReachable() const;
    void toast(const char* text) const;
};

}  // namespace VelaSDK
