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

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/services/ad_listeners.h"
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
    // otherwise the Android back-end. The choice holds for the process.
    [[nodiscard]] static VelaSDKInterface& _velaSDKInterface(engine::Engine& engine);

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

    void OnDestroy() override;

private:
    static std::unique_ptr<VelaSDKInterface> _interface;
    static engine::Ref<SDKManager> _instance;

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
