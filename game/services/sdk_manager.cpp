/*
 * Takes the game's advertising requests through their gates to the back-end and routes the reports
 * back. A request with actions wraps them in listeners, stores these in the back-end's slots, and
 * only then checks its gates and calls the back-end, so that a report raised inside the call finds
 * its listener. Each slot holds one listener, and a later request of that kind replaces it. Facade
 * and back-end are statics created separately on first use, so the slots survive the loss of the
 * facade.
 */
#include "game/services/sdk_manager.h"

#include <cassert>

#include "engine/app_platform/application.h"
#include "engine/app_platform/toast.h"
#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "game/services/channel_setting.h"
#include "game/services/native_callback_receiver.h"
#include "game/services/native_channel_pump.h"
#include "game/services/sdk_interface_android.h"
#include "game/services/sdk_interface_no_ad.h"
#include "game/services/simulator_channel.h"

namespace VelaSDK {

// ShowInters, ShowBanner, ShowBigNative and ShowSplash are overloaded; the cast to Plain selects
// the form without parameters, as the bare member name would be ambiguous.
void SDKManager::describe(engine::TypeBuilder<SDKManager>& t) {
    using Plain = void (SDKManager::*)();
    // The requests that need no caller actions; the rest take actions and are called from code.
    t.op("ShowInters", static_cast<Plain>(&SDKManager::ShowInters))
        .op("ShowBanner", static_cast<Plain>(&SDKManager::ShowBanner))
        .op("HidenBanner", &SDKManager::HidenBanner)
        .op("ShowBigNative", static_cast<Plain>(&SDKManager::ShowBigNative))
        .op("HidenBigNative", &SDKManager::HidenBigNative)
        .op("ShowBigNativeInters", &SDKManager::ShowBigNativeInters)
        .op("ShowSplash", static_cast<Plain>(&SDKManager::ShowSplash))
        .op("HidenFloatIcon", &SDKManager::HidenFloatIcon)
        .op("UmCustomeEvent", &SDKManager::UmCustomeEvent)
        .op("CentermutualPush", &SDKManager::CentermutualPush)
        .op("SelectmutualPush", &SDKManager::SelectmutualPush)
        .op("HiddenMutualPush", &SDKManager::HiddenMutualPush)
        .op("OpenMoreGame", &SDKManager::OpenMoreGame)
        .op("Login", &SDKManager::Login)
        .op("LogOut", &SDKManager::LogOut)
        .op("SwitchAccount", &SDKManager::SwitchAccount)
        .op("Exit", &SDKManager::Exit)
        .op("Rate", &SDKManager::Rate)
        .op("GameCenter", &SDKManager::GameCenter)
        .op("ShowAchievementUI", &SDKManager::ShowAchievementUI);
}

namespace {
// Both texts go to the log and to the player: the first asks to connect to the network, the second
// says there is no advertisement for now.
constexpr const char* kNoNetwork = "请连接网络！";
constexpr const char* kNoAdvert = "暂时没有广告！";
}  // namespace

std::unique_ptr<VelaSDKInterface> SDKManager::_interface;
// A handle rather than an owning pointer: get() gives null once the component is gone, and
// Instance() then builds a new one.
engine::Ref<SDKManager> SDKManager::_instance;

// --- Singleton and back-end ---------------------------------------------------------------------

SDKManager& SDKManager::Instance(engine::Engine& engine) {
    if (SDKManager* stored = _instance.get()) {
        // One facade serves the whole process, so callers must keep passing the same engine. The
        // check exists only where assert is compiled in.
        assert(&stored->engine() == &engine && "the facade belongs to another engine");
        return *stored;
    }
    engine::SceneObject& object = engine.CreateObject("SDKManager");
    SDKManager& facade = object.AddComponent<SDKManager>();
    _instance = facade.ref<SDKManager>();
    (void)NativeCallbackReceiver::Init();
    // Without this a scene load would take the object away, and OnDestroy() would quit the
    // application.
    engine.KeepAlive(object);
    return facade;
}

VelaSDKInterface& SDKManager::_velaSDKInterface(engine::Engine& engine) {
    if (!_interface) {
        if (ChannelSetting::of(engine).isNoAdChannel()) {
            _interface = std::make_unique<SDKInterfaceNoAd>();
        } else {
            // startNativeSide may return null. The Android back-end is still created and stored,
            // so a failed start is not tried again on the next request.
            _interface = std::make_unique<SDKInterfaceAndroid>(startNativeSide(engine));
        }
    }
    return *_interface;
}

std::unique_ptr<NativeChannel> SDKManager::startNativeSide(engine::Engine& engine) {
    const auto& command = ChannelSetting::of(engine).nativeSimulator();
    if (command.empty()) {
        // No native Android side here: the requests go nowhere, say so once.
        engine.log().error(
            "SDK: the Android channel has no native SDK here; advertising and account requests are dropped");
        return nullptr;
    }
    std::string error;
    auto channel = SimulatorChannel::start(command, error);
    if (!channel) {
        engine.log().error("SDK: " + error + "; advertising and account requests are dropped");
        return nullptr;
    }
    engine.log().info("SDK: the advertising simulator answers for the native Android side");
    // Reached only with a running channel; both early returns leave the pump uninstalled.
    NativeChannelPump::install(engine);
    return channel;
}

void SDKManager::ResetForTests(std::unique_ptr<VelaSDKInterface> backEnd) {
    // A null backEnd empties the slot, and the next _velaSDKInterface() call chooses again from
    // the channel setting.
    _interface = std::move(backEnd);
    _instance.reset();
    NativeCallbackReceiver::ResetForTests();
}

VelaSDKInterface& SDKManager::backEnd() const { return _velaSDKInterface(engine()); }

// Listeners get a handle because they sit in the back-end's slots and can outlive this object.
engine::Ref<engine::SceneObject> SDKManager::self() const { return object().ref(); }

void SDKManager::OnDestroy() { engine::Application::of(engine()).Quit(); }

// --- Rewarded and hidden video ------------------------------------------------------------------

void SDKManager::ShowReward(Action success, Action fail, AdStatusActions actions) {
    VelaSDKInterface& sdk = backEnd();
    // Both slots are filled before the gates in ShowReward(), so even a request refused with a
    // toast replaces the earlier listeners.
    sdk.OnVideoResult = AdStatusListener(kRewardKind, std::move(actions), self());
    sdk.OnRewardVideo = RewardVideoListener(std::move(success), std::move(fail), /*resumesGameTime=*/true, self());
    ShowReward();
}

void SDKManager::ShowReward() {
    // Tested first, so a player who is offline sees the network text even if no video is available
    // either.
    if (!internetReachable()) {
        LogInfo(kNoNetwork);
        toast(kNoNetwork);
        return;
    }
    // Must stay ahead of the freeze: an Android back-end without a channel answers false here, and
    // no report would ever come to restart time.
    if (!IsVideoFlag()) {
        LogInfo(kNoAdvert);
        toast(kNoAdvert);
        return;
    }
    // Frozen before the request: a back-end that reports inside the call leaves time running.
    engine().setTimeScale(0.0f);
    backEnd().ShowReward();
}

void SDKManager::ShowHidenVideo(Action success, Action fail) {
    // Shares the OnRewardVideo slot with ShowReward, so the next reward code goes to whichever of
    // the two was called last. The false matches the missing freeze on this path.
    backEnd().OnRewardVideo =
        RewardVideoListener(std::move(success), std::move(fail), /*resumesGameTime=*/false, self());
    ShowHiddenVideo();
}

void SDKManager::ShowHiddenVideo() {
    VelaSDKInterface& sdk = backEnd();
    // Refuses silently, with no toast, and does not ask the back-end at all when offline.
    if (internetReachable() && sdk.getHiddenVideoFlag()) sdk.ShowHiddenVideo();
}

// --- Interstitial --------------------------------------------------------------------------------

void SDKManager::ShowInters() { ShowInters(Action{}); }

void SDKManager::ShowInters(Action closesuccess, AdStatusActions actions) {
    VelaSDKInterface& sdk = backEnd();
    // Stored whether or not an interstitial is available; the gate comes afterwards.
    sdk.OnIntersResult = AdStatusListener(kIntersKind, std::move(actions), self());
    sdk.OnIntersClose = IntersCloseListener(std::move(closesuccess));
    ShowIntersIfAvailable();
}

void SDKManager::ShowIntersIfAvailable() {
    if (IsInterFlag()) backEnd().ShowInters();
}

// --- Banner and big native -----------------------------------------------------------------------

void SDKManager::ShowBanner() { ShowBanner("0"); }

void SDKManager::ShowBanner(std::string msg, Action onAdClicked, Action OnAdClosed) {
    VelaSDKInterface& sdk = backEnd();
    sdk.OnBannerResult = AdStatusListener::ForBanner(std::move(onAdClicked), std::move(OnAdClosed), self());
    // Placed after the slot is filled but before the hides, so on this channel no banner call
    // reaches the back-end.
    if (storeTestChannel()) return;
    // Both hides are sent without asking what is on screen. ShowBanner("0") therefore makes three
    // calls in order: HideBanner, hideBigNative, ShowBanner.
    HidenBanner();
    HidenBigNative();
    sdk.ShowBanner(msg);
}

void SDKManager::HidenBanner() { backEnd().HideBanner(); }

void SDKManager::ShowBigNative() { ShowBigNative(AdStatusActions{}); }

void SDKManager::ShowBigNative(AdStatusActions actions) {
    VelaSDKInterface& sdk = backEnd();
    sdk.OnNativeResult = AdStatusListener(kBigNativeKind, std::move(actions), self());
    // Availability is settled before anything is hidden, so a visible banner stays when there is
    // no big native to replace it.
    if (storeTestChannel() || !IsBigNativeFlag()) return;
    HidenBigNative();
    HidenBanner();
    sdk.showBigNative();
}

void SDKManager::HidenBigNative() { backEnd().hideBigNative(); }

// Takes no actions and fills no slot; with a false flag nothing happens.
void SDKManager::ShowBigNativeInters() {
    if (IsNativeIntersFlag()) backEnd().showNativeInters();
}

// --- Splash and floating icon ----------------------------------------------------------------------

void SDKManager::ShowSplash() { ShowSplash(AdStatusActions{}); }

void SDKManager::ShowSplash(AdStatusActions actions) {
    VelaSDKInterface& sdk = backEnd();
    sdk.OnSplashResult = AdStatusListener(kSplashKind, std::move(actions), self());
    // Sent without an availability gate, as is the floating icon below.
    sdk.ShowSplash();
}

void SDKManager::ShowFloatIcon(float x, float y, AdStatusActions actions) {
    VelaSDKInterface& sdk = backEnd();
    sdk.OnFloatIconResult = AdStatusListener(kFloatIconKind, std::move(actions), self());
    sdk.ShowFloatIcon(x, y);
}

void SDKManager::HidenFloatIcon() { backEnd().HideFloatIcon(); }

// --- Queries ----------------------------------------------------------------------------------------

bool SDKManager::IsVideoFlag() const { return backEnd().getVideoFlag(); }
// These queries ask the back-end anew each time; no answer is cached, so it may change between two
// requests.
bool SDKManager::IsInterFlag() const { return backEnd().getIntersFlag(); }
bool SDKManager::IsBigNativeFlag() const { return backEnd().getBigNativeFlag(); }
bool SDKManager::IsNativeIntersFlag() const { return backEnd().getNativeIntersFlag(); }

bool SDKManager::storeTestChannel() const { return ChannelSetting::of(engine()).isStoreTestChannel(); }

bool SDKManager::internetReachable() const { return engine::Application::of(engine()).internetReachable(); }

void SDKManager::toast(const char* text) const { engine::Toast::of(engine()).Show(text); }

}  // namespace VelaSDK
