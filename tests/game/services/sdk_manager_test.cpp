/*
 * Checks the advertising facade from the game's side and from the back-end's side. A typical test
 * makes a request through facade(), compares the calls the scripted back-end recorded, then raises
 * a code or a status and looks at which actions ran, the game's time scale, the toast and the log.
 * Fixtures built with scripted=false let the channel setting choose a real back-end instead, which
 * the tests of creation, of the no-ad channel and of the Android channel need. The facade and its
 * listeners outlast a single request, so tests that loop over cases reset the flags, calls and
 * time scale in each pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "facade_fixture.h"
#include "game/level/game_manager.h"
#include "game/services/channel_setting.h"
#include "game/services/native_callback_receiver.h"
#include "game/services/sdk_interface_android.h"
#include "game/services/sdk_interface_no_ad.h"

namespace {

using VelaSDK::Action;
using VelaSDK::AdParams;
using VelaSDK::AdStatusActions;
using VelaSDK::SDKManager;
using Calls = std::vector<std::string>;

// Counts calls of the actions it hands out, by name.
struct Recorder {
    std::vector<std::string> ran;
    Action operator()(std::string name) {
        // The action keeps a pointer to this recorder, so the recorder must be alive whenever a
        // listener may still run. In the loops below each pass has its own recorder, and the new
        // request replaces the listeners of the previous pass before anything is raised.
        return [this, name] { ran.push_back(name); };
    }
};

// --- Singleton and back-end choice ---------------------------------------------------------------

struct LifeTest : test::FacadeTest {
    LifeTest() : FacadeTest(/*scripted=*/false) {}
};

TEST_F(LifeTest, InstanceLivesOnItsOwnObjectAcrossSceneLoads) {
    engine.addSceneText("A", R"({"objects": [{"name": "Thing"}]})");
    engine.addSceneText("B", R"({"objects": []})");
    ASSERT_TRUE(engine.LoadSceneNow("A"));

    SDKManager& first = facade();
    // The second call must find the existing object and not create another one.
    EXPECT_EQ(&first, &facade());
    engine::SceneObject* object = engine.Find("SDKManager");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<SDKManager>(), &first);
    EXPECT_TRUE(object->keptAlive());
    (void)VelaSDK::NativeCallbackReceiver::Init();  // created with the facade; flags start false
    EXPECT_FALSE(VelaSDK::NativeCallbackReceiver::Init().loggedIn);
    EXPECT_FALSE(VelaSDK::NativeCallbackReceiver::Init().loginShown);

    // Loading B removes the objects of A, as the missing "Thing" shows, while the facade has to
    // stay at the same address. Other code may therefore hold the reference across a scene change.
    ASSERT_TRUE(engine.LoadSceneNow("B"));
    EXPECT_EQ(engine.Find("Thing"), nullptr);
    EXPECT_EQ(&facade(), &first);
}

TEST_F(LifeTest, DestroyedFacadeQuitsTheApplicationAndIsRecreatedOnNextUse) {
    facade();
    engine::SceneObject* object = engine.Find("SDKManager");
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(app().quitRequested());
    engine.DestroyImmediate(*object);
    // Removing the facade counts as the end of the application: destroying its object requests the
    // quit by itself, with no call to Exit().
    EXPECT_TRUE(app().quitRequested());

    SDKManager& again = facade();
    // The new facade is judged by its state and by its place on the object found by name.
    // Comparing addresses with the old one would prove nothing, since memory can be reused.
    EXPECT_FALSE(again.removed());
    EXPECT_EQ(engine.Find("SDKManager")->GetComponent<SDKManager>(), &again);
}

TEST_F(LifeTest, BackEndIsChosenAtItsFirstUseNotByTheFacade) {
    facade();  // does not choose
    // The channel is set after the facade exists and still decides the back-end. This would fail
    // if creating the facade had already made the choice.
    VelaSDK::ChannelSetting::of(engine).setChannel(VelaSDK::Channel::Android);
    auto& chosen = SDKManager::_velaSDKInterface(engine);
    EXPECT_NE(dynamic_cast<VelaSDK::SDKInterfaceAndroid*>(&chosen), nullptr);
    EXPECT_TRUE(
        log->contains("SDK: the Android channel has no native SDK here; advertising and account requests are dropped",
                      engine::LogLevel::Error));

    // The choice holds for the process.
    VelaSDK::ChannelSetting::of(engine).setChannel(VelaSDK::Channel::NoAd);
    // Comparing addresses shows that the same back-end is returned, although the setting now says
    // NoAd. Tests that need another channel must set it before the first use or reset the process
    // state.
    EXPECT_EQ(&SDKManager::_velaSDKInterface(engine), &chosen);
}

TEST_F(LifeTest, ReachingTheBackEndDoesNotCreateTheFacade) {
    auto& chosen = SDKManager::_velaSDKInterface(engine);
    EXPECT_NE(dynamic_cast<VelaSDK::SDKInterfaceNoAd*>(&chosen), nullptr);  // the default channel
    // The static accessor works without the facade, so code that only asks for a flag does not
    // create the object as a side effect.
    EXPECT_EQ(engine.Find("SDKManager"), nullptr);
}

TEST_F(LifeTest, ChannelComesFromTheCommandLineThenTheProfile) {
    using VelaSDK::Channel;
    auto& channel = VelaSDK::ChannelSetting::of(engine);
    EXPECT_EQ(channel.channel(), Channel::NoAd);
    // With no channel set explicitly, the value in the profile decides, and 1 selects the store
    // test channel.
    engine.prefs().SetInt("channel", 1);
    EXPECT_TRUE(channel.isStoreTestChannel());
    // An explicit channel wins over the profile, which still holds 1 here. After clearChannel()
    // the profile is read again.
    channel.setChannel(Channel::Android);
    EXPECT_EQ(channel.channel(), Channel::Android);
    channel.clearChannel();
    engine.prefs().SetInt("channel", 9);
    // Asked twice on purpose: an unknown number falls back to the no-ad channel each time, but the
    // message about it must be logged only once.
    EXPECT_TRUE(channel.isNoAdChannel());
    EXPECT_TRUE(channel.isNoAdChannel());
    EXPECT_EQ(log->count("SDK: unknown channel 9 in setting \"channel\"; using the no-ad channel"), 1);

    EXPECT_EQ(VelaSDK::parseChannel("noad"), Channel::NoAd);
    EXPECT_EQ(VelaSDK::parseChannel("storetest"), Channel::StoreTest);
    EXPECT_EQ(VelaSDK::parseChannel("android"), Channel::Android);
    // Names are matched with their case, so "Android" is unknown while "android" is accepted.
    EXPECT_EQ(VelaSDK::parseChannel("Android"), std::nullopt);
}

// --- Rewarded video --------------------------------------------------------------------------------

using RewardTest = test::FacadeTest;

TEST_F(RewardTest, GatesBeforeTheVideo) {
    struct Case {
        bool online;
        bool videoFlag;
        const char* message;  // logged and toasted, or nullptr
        bool requested;
    };
    // The second row fails both conditions and expects the network message, which fixes the order:
    // the connection is checked before the video flag.
    const Case cases[] = {
        {false, true, "请连接网络！", false},
        {false, false, "请连接网络！", false},
        {true, false, "暂时没有广告！", false},
        {true, true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("online ") + (c.online ? "yes" : "no") + ", video " + (c.videoFlag ? "yes" : "no"));
        app().setOffline(!c.online);
        sdk->videoFlag = c.videoFlag;
        sdk->calls.clear();
        toast().Hide();
        // A value that is neither 0 nor 1 tells three outcomes apart: 0.5 means the facade left
        // time alone, 0 that it froze it, and 1 that it resumed it.
        engine.setTimeScale(0.5f);
        // Drops the lines written so far, because the log is compared as a whole after the
        // request.
        takeLog();
        Recorder r;

        facade().ShowReward(r("success"), r("fail"));

        EXPECT_EQ(sdk->calls, c.requested ? Calls{"ShowReward"} : Calls{});
        // Holds for the refused rows as well: a request stopped at a gate runs neither the success
        // nor the fail action.
        EXPECT_TRUE(r.ran.empty());
        if (c.message) {
            EXPECT_EQ(takeLog(), (std::vector<std::string>{c.message, std::string("Toast: ") + c.message}));
            EXPECT_EQ(toast().text(), c.message);
            EXPECT_FLOAT_EQ(engine.timeScale(), 0.5f);
        } else {
            EXPECT_EQ(takeLog(), std::vector<std::string>{});
            EXPECT_FALSE(toast().visible());
            EXPECT_FLOAT_EQ(engine.timeScale(), 0.0f);  // frozen while the video plays
        }
    }
}

// Each code is raised twice against one request. "1" runs success and "0" runs fail if there is
// one, while other codes and the empty string run nothing. Time resumes in every case, so an
// unexpected code cannot leave the game frozen.
TEST_F(RewardTest, RewardCodeRunsTheMatchingActionAndAlwaysResumesGameTime) {
    struct Case {
        const char* code;
        bool withFail;
        std::vector<std::string> ran;
    };
    const Case cases[] = {
        {"1", true, {"success"}}, {"0", true, {"fail"}}, {"0", false, {}}, {"2", true, {}}, {"", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("code '") + c.code + "'");
        Recorder r;
        facade().ShowReward(r("success"), c.withFail ? r("fail") : Action{});
        // Confirms the freeze first. Each pass ends with time at 1, so without this check the
        // later expectation could pass with nothing having been frozen or resumed.
        ASSERT_FLOAT_EQ(engine.timeScale(), 0.0f);
        sdk->rewardCode(c.code);
        EXPECT_EQ(r.ran, c.ran);
        EXPECT_FLOAT_EQ(engine.timeScale(), 1.0f);
        // The listener stays: a second report runs the same actions again.
        sdk->rewardCode(c.code);
        // For "1" one action ran before, so two are expected now; for "2" none ran and 2 * 0 is
        // still none.
        EXPECT_EQ(r.ran.size(), 2 * c.ran.size());
    }
}

// There is one reward listener, not a queue. The code that follows two requests belongs to the
// later one, and the first request's action is never run by it.
TEST_F(RewardTest, LaterRequestTakesOverThePendingRewardCode) {
    Recorder r;
    facade().ShowReward(r("first"));
    facade().ShowReward(r("second"));
    sdk->rewardCode("1");
    EXPECT_EQ(r.ran, std::vector<std::string>{"second"});
}

TEST_F(RewardTest, StatusReportsNeverTouchGameTime) {
    Recorder r;
    facade().ShowReward(r("success"), {}, {.OnAdClosed = r("OnAdClosed"), .OnAdReward = r("OnAdReward")});
    // The reward status runs only the OnAdReward action; "success" is missing from the expected
    // list because paying out depends on the reward code alone. The same split leaves time at 0
    // even after the close status.
    sdk->report(AdParams::AD_TYPE_VIDEO, AdParams::AD_REWARD);
    sdk->report(AdParams::AD_TYPE_VIDEO, AdParams::AD_CLOSE);
    EXPECT_EQ(r.ran, (std::vector<std::string>{"OnAdReward", "OnAdClosed"}));
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.0f);
    EXPECT_TRUE(log->contains("======ShowReward==========OnAdReward=======", engine::LogLevel::Info));
}

TEST_F(RewardTest, HiddenVideoIsGatedSilentlyAndLeavesGameTimeAlone) {
    struct Case {
        bool online;
        bool hiddenFlag;
        bool requested;
    };
    for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(std::string("online ") + (c.online ? "yes" : "no") + ", hidden " + (c.hiddenFlag ? "yes" : "no"));
        app().setOffline(!c.online);
        sdk->hiddenVideoFlag = c.hiddenFlag;
        sdk->calls.clear();
        engine.setTimeScale(0.5f);
        takeLog();
        Recorder r;
        // Unlike ShowReward, a refusal here writes no log line and shows no toast.
        facade().ShowHidenVideo(r("success"), r("fail"));
        EXPECT_EQ(sdk->calls, c.requested ? Calls{"ShowHiddenVideo"} : Calls{});
        EXPECT_EQ(takeLog(), std::vector<std::string>{});
        EXPECT_FALSE(toast().visible());
        // The codes are raised even in the rows where nothing was requested, and the actions still
        // run. The listener is thus stored before the gates are checked, so a refused request also
        // replaces an earlier listener.
        sdk->rewardCode("1");
        sdk->rewardCode("0");
        EXPECT_EQ(r.ran, (std::vector<std::string>{"success", "fail"}));
        EXPECT_FLOAT_EQ(engine.timeScale(), 0.5f);
    }
}

// Both kinds of video share one reward slot. The first request freezes time and the second
// replaces its listener without touching time, so code "1" pays the hidden video and leaves the
// time scale at 0.
TEST_F(RewardTest, HiddenVideoTakesOverARewardedVideosCode) {
    Recorder r;
    facade().ShowReward(r("reward"));
    facade().ShowHidenVideo(r("hidden"));
    sdk->rewardCode("1");
    EXPECT_EQ(r.ran, std::vector<std::string>{"hidden"});
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.0f);  // only a rewarded video's listener resumes time
}

// --- Status listeners ------------------------------------------------------------------------------

using StatusTest = test::FacadeTest;

struct StatusRow {
    int32_t status;
    const char* word;
};
// Statuses a listener answers, each with the word it writes to the log. The words also name the
// recorder's actions, so one row gives both expectations, and they must match the log text letter
// for letter.
const StatusRow kHandled[] = {
    {AdParams::AD_LOAD, "onLoad"},
    {AdParams::AD_LOAD_S, "onLoadSucess"},
    {AdParams::AD_LOAD_F, "onLoadFailed"},
    {AdParams::AD_SHOW, "onAdShow"},
    {AdParams::AD_SHOW_S, "onAdShowSuccess"},
    {AdParams::AD_SHOW_F, "onAdShowFailed"},
    {AdParams::AD_CLICK, "onAdClicked"},
    {AdParams::AD_CLOSE, "OnAdClosed"},
    {AdParams::AD_REWARD, "OnAdReward"},
};

AdStatusActions allActions(Recorder& r) {
    // The values are given by position, so this order has to follow the order of the members in
    // AdStatusActions. A swapped pair would show up as the wrong name in the recorder.
    return {r("onLoad"),         r("onLoadSucess"), r("onLoadFailed"), r("onAdShow"),  r("onAdShowSuccess"),
            r("onAdShowFailed"), r("onAdClicked"),  r("OnAdClosed"),   r("OnAdReward")};
}

struct Kind {
    const char* name;
    int32_t adType;
    // Wraps requests with different parameters in one signature, so that one test body can run
    // over all of them. The lambdas fill the other parameters with empty actions or fixed values.
    std::function<void(SDKManager&, AdStatusActions)> request;
};

// The banner is left out because it takes two separate actions instead of the full set, and has a
// test of its own below.
std::vector<Kind> kinds() {
    return {
        {"ShowSplash", AdParams::AD_TYPE_SPLASH, [](SDKManager& m, AdStatusActions a) { m.ShowSplash(a); }},
        {"ShowInters", AdParams::AD_TYPE_INTERSTITIAL, [](SDKManager& m, AdStatusActions a) { m.ShowInters({}, a); }},
        {"ShowReward", AdParams::AD_TYPE_VIDEO, [](SDKManager& m, AdStatusActions a) { m.ShowReward({}, {}, a); }},
        {"ShowBigNative", AdParams::AD_TYPE_NATIVE, [](SDKManager& m, AdStatusActions a) { m.ShowBigNative(a); }},
        {"ShowFloatIcon", AdParams::AD_TYPE_FLOAT_ICON,
         [](SDKManager& m, AdStatusActions a) { m.ShowFloatIcon(1, 2, a); }},
    };
}

// Runs every kind against every handled status. For the splash and a load the expected line is
// "======ShowSplash==========onLoad=======". The exact comparison also proves silence: listeners
// left by earlier kinds hear the same report and must add neither a line nor an action.
TEST_F(StatusTest, EachKindCallsTheStatusActionAndLogsItsLine) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        Recorder r;
        kind.request(facade(), allActions(r));
        for (const StatusRow& row : kHandled) {
            SCOPED_TRACE(row.word);
            takeLog();
            r.ran.clear();
            sdk->report(kind.adType, row.status);  // every slot hears it; only this kind answers
            EXPECT_EQ(r.ran, std::vector<std::string>{row.word});
            EXPECT_EQ(takeLog(), std::vector<std::string>{"======" + std::string(kind.name) + "==========" + row.word +
                                                          "======="});
        }
        // Hide, skip and unknown statuses; the unknown type.
        takeLog();
        r.ran.clear();
        // The two loops separate the two reasons for silence: first the right type with statuses
        // that are not handled, then handled statuses with a type that belongs to no listener.
        for (int32_t status : {AdParams::AD_HIDE, AdParams::AD_SKIP, 499, 511, 0}) sdk->report(kind.adType, status);
        for (const StatusRow& row : kHandled) sdk->report(AdParams::AD_TYPE_UNKNOW, row.status);
        EXPECT_TRUE(r.ran.empty());
        EXPECT_EQ(takeLog(), std::vector<std::string>{});
    }
}

// No actions are given, so every member is an empty std::function that must be tested before it is
// called. Logging does not depend on that test, so the lines appear in the order of the reports.
TEST_F(StatusTest, MissingActionIsSkippedButTheLineIsStillWritten) {
    facade().ShowSplash();
    sdk->report(AdParams::AD_TYPE_SPLASH, AdParams::AD_REWARD);
    sdk->report(AdParams::AD_TYPE_SPLASH, AdParams::AD_LOAD);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"======ShowSplash==========OnAdReward=======",
                                                   "======ShowSplash==========onLoad======="}));
}

TEST_F(StatusTest, ReportOfAnotherKindIsIgnored) {
    Recorder r;
    facade().ShowInters({}, allActions(r));
    takeLog();
    VelaSDK::AdParams p;
    p.adType = AdParams::AD_TYPE_VIDEO;
    p.adStatus = AdParams::AD_CLOSE;
    // Raised into the interstitial slot alone. With report() the video slot would hear it too,
    // whereas this shows that the interstitial listener checks the type and does not rely on the
    // slot it was called through.
    VelaSDK::VelaSDKInterface::Raise(sdk->OnIntersResult, p);
    EXPECT_TRUE(r.ran.empty());
    EXPECT_EQ(takeLog(), std::vector<std::string>{});
}

TEST_F(StatusTest, BannerListenerHandlesOnlyClicksAndCloses) {
    Recorder r;
    facade().ShowBanner("0", r("onAdClicked"), r("OnAdClosed"));
    takeLog();
    // Nine statuses go in and two come out. The other seven must not even be logged, unlike for
    // the other kinds.
    for (const StatusRow& row : kHandled) sdk->report(AdParams::AD_TYPE_BANNER, row.status);
    EXPECT_EQ(r.ran, (std::vector<std::string>{"onAdClicked", "OnAdClosed"}));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"======ShowBanner==========onAdClicked=======",
                                                   "======ShowBanner==========OnAdClosed======="}));
}

// A new request assigns the slot instead of adding to it, so one report runs one action even after
// two requests.
TEST_F(StatusTest, NewRequestReplacesTheListenersOfTheLastOne) {
    Recorder r;
    facade().ShowBigNative({.onAdShow = r("first")});
    facade().ShowBigNative({.onAdShow = r("second")});
    sdk->report(AdParams::AD_TYPE_NATIVE, AdParams::AD_SHOW);
    EXPECT_EQ(r.ran, std::vector<std::string>{"second"});
}

// --- Interstitial ------------------------------------------------------------------------------------

using IntersTest = test::FacadeTest;

TEST_F(IntersTest, CloseCodeAndTheGameManagersWiring) {
    Recorder r;
    Action close = r("close");
    // The same action is passed for the close code and for three statuses, so the number of runs
    // shows how many of the reports below count as an end of the interstitial.
    facade().ShowInters(close, {.onLoadFailed = close, .onAdShowFailed = close, .OnAdClosed = close});
    EXPECT_EQ(sdk->calls, Calls{"ShowInters"});

    sdk->closeCode("106");
    sdk->closeCode("105");
    sdk->closeCode("1");
    sdk->report(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_LOAD_F);
    sdk->report(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_SHOW_F);
    sdk->report(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_CLOSE);
    sdk->report(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_SHOW_S);
    sdk->report(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_HIDE);
    // The four runs are code "106" once, then the failed load, the failed show and the close
    // status once each. Codes "105" and "1" and the statuses for a successful show and a hide add
    // nothing.
    EXPECT_EQ(r.ran.size(), 4u);
}

TEST_F(IntersTest, UnavailableInterstitialIsNotRequestedButItsListenersReplaceTheOldOnes) {
    Recorder r;
    facade().ShowInters(r("old"));
    sdk->intersFlag = false;
    sdk->calls.clear();
    // Nothing is requested since the flag is false, yet both new actions run below. The listeners
    // are stored before the flag is read, and "old" must not be heard again.
    facade().ShowInters(r("new"), {.OnAdClosed = r("new closed")});
    EXPECT_EQ(sdk->calls, Calls{});
    sdk->closeCode("106");
    sdk->report(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_CLOSE);
    EXPECT_EQ(r.ran, (std::vector<std::string>{"new", "new closed"}));

    // Default arguments clear the slots' actions just as real ones would replace them, so a
    // follow-up from an earlier caller cannot run after this request.
    facade().ShowInters();  // no actions at all: the earlier ones are dropped
    r.ran.clear();
    sdk->closeCode("106");
    EXPECT_TRUE(r.ran.empty());
}

// --- Banner and big native ---------------------------------------------------------------------------

using BannerTest = test::FacadeTest;

TEST_F(BannerTest, ShowingEitherHidesBothFirst) {
    struct Case {
        const char* name;
        std::function<void(SDKManager&)> request;
        bool storeTest;
        bool bigNativeFlag;
        Calls calls;
    };
    // The order of the two hides is part of the expectation: a banner request hides the banner
    // first, a big native request the big native first. The second row has no big native available
    // and still shows its banner, so that flag guards only the big native. When a show is refused,
    // nothing is hidden either. The hide requests are forwarded without these gates, as the last
    // row shows on the store test channel.
    const Case cases[] = {
        {"banner, no message",
         [](SDKManager& m) { m.ShowBanner(); },
         false,
         true,
         {"HideBanner", "hideBigNative", "ShowBanner(0)"}},
        {"banner, message",
         [](SDKManager& m) { m.ShowBanner("top"); },
         false,
         false,
         {"HideBanner", "hideBigNative", "ShowBanner(top)"}},
        {"banner, store test", [](SDKManager& m) { m.ShowBanner(); }, true, true, {}},
        {"big native",
         [](SDKManager& m) { m.ShowBigNative(); },
         false,
         true,
         {"hideBigNative", "HideBanner", "showBigNative"}},
        {"big native, none available", [](SDKManager& m) { m.ShowBigNative(); }, false, false, {}},
        {"big native, store test", [](SDKManager& m) { m.ShowBigNative(); }, true, true, {}},
        {"hide banner", [](SDKManager& m) { m.HidenBanner(); }, false, true, {"HideBanner"}},
        {"hide big native", [](SDKManager& m) { m.HidenBigNative(); }, true, true, {"hideBigNative"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every row, so that a store test row does not affect the one after it.
        VelaSDK::ChannelSetting::of(engine).setChannel(c.storeTest ? VelaSDK::Channel::StoreTest
                                                                   : VelaSDK::Channel::NoAd);
        sdk->bigNativeFlag = c.bigNativeFlag;
        sdk->calls.clear();
        c.request(facade());
        EXPECT_EQ(sdk->calls, c.calls);
    }
}

// On this channel both requests stop before they reach the back-end, but only after their
// listeners are stored. Reports raised by hand therefore still run the actions, while the list of
// calls stays empty.
TEST_F(BannerTest, StoreTestChannelStillStoresTheListeners) {
    VelaSDK::ChannelSetting::of(engine).setChannel(VelaSDK::Channel::StoreTest);
    Recorder r;
    facade().ShowBanner("0", r("clicked"));
    facade().ShowBigNative({.onAdClicked = r("native clicked")});
    sdk->report(AdParams::AD_TYPE_BANNER, AdParams::AD_CLICK);
    sdk->report(AdParams::AD_TYPE_NATIVE, AdParams::AD_CLICK);
    EXPECT_EQ(r.ran, (std::vector<std::string>{"clicked", "native clicked"}));
    EXPECT_TRUE(sdk->calls.empty());
}

// --- Forwarding operations ----------------------------------------------------------------------------

using ForwardTest = test::FacadeTest;

TEST_F(ForwardTest, SplashFloatIconAndNativeInterstitial) {
    facade().ShowSplash();
    facade().ShowFloatIcon(0.25f, -3.5f);
    facade().HidenFloatIcon();
    facade().ShowBigNativeInters();
    sdk->nativeIntersFlag = false;
    // With the flag off this second request must leave no trace, so "showNativeInters" is expected
    // only once.
    facade().ShowBigNativeInters();
    EXPECT_EQ(sdk->calls,
              (Calls{"ShowSplash", "ShowFloatIcon(0.250000,-3.500000)", "HideFloatIcon", "showNativeInters"}));
}

TEST_F(ForwardTest, OperationsCallableByName) {
    engine::TypeRegistry& registry = engine.types();
    // Registration comes before the facade is created again below, because a facade made earlier
    // would not know its type and could not be called by name.
    registry.add<SDKManager>("SDKManager");
    const engine::TypeInfo* info = registry.find("SDKManager");
    ASSERT_NE(info, nullptr);
    for (const char* op : {"ShowInters", "ShowBanner", "HidenBanner", "ShowBigNative", "HidenBigNative",
                           "ShowBigNativeInters", "ShowSplash", "HidenFloatIcon"})
        EXPECT_NE(info->operation(op), nullptr) << op;

    // A facade created after registration knows its type; a call by name passes no message.
    SDKManager::ResetForTests([&] {
        auto b = std::make_unique<test::ScriptedBackEnd>();
        // The raw pointer is taken before the unique_ptr is handed over. It also replaces the
        // fixture's pointer to the previous back-end, so the calls checked below are read from the
        // new one.
        sdk = b.get();
        return b;
    }());
    EXPECT_TRUE(facade().CallOperation("ShowBanner"));
    EXPECT_EQ(sdk->calls, (Calls{"HideBanner", "hideBigNative", "ShowBanner(0)"}));
}

// --- Actions bound to components -----------------------------------------------------------------------

struct Listener : engine::Component {
    int closes = 0;
    void Closed() { ++closes; }
};

TEST_F(ForwardTest, ActionBoundToARemovedComponentDoesNothing) {
    engine::SceneObject& object = engine.CreateObject("Shop");
    Listener& listener = object.AddComponent<Listener>();
    // actionOn ties the action to the component's life; a lambda capturing the reference would be
    // called on a removed component after the object is destroyed.
    facade().ShowInters(VelaSDK::actionOn(listener, &Listener::Closed));
    sdk->closeCode("106");
    EXPECT_EQ(listener.closes, 1);
    engine.DestroyImmediate(object);
    // The check is that this call returns without harm. The counter is not read again because its
    // component has been removed.
    sdk->closeCode("106");  // the shop is gone: nothing runs, nothing breaks
}

TEST_F(ForwardTest, InterstitialReportAfterTheLevelIsGoneDoesNotReachItsManager) {
    engine::SceneObject& level = engine.CreateObject("GameManager");
    // ShowInters() on the level's manager hands its own follow-up actions to the facade, which
    // outlives the level.
    level.AddComponent<GameManager>().ShowInters();
    engine.DestroyImmediate(level);
    // Without this frame the manager's memory would still be there, and an action that reached it
    // could go unnoticed.
    engine.step(0.02f);     // its memory is released at the end of a frame
    sdk->closeCode("106");  // the manager is gone: nothing runs, nothing breaks
    sdk->report(AdParams::AD_TYPE_INTERSTITIAL, AdParams::AD_CLOSE);
    EXPECT_TRUE(engine.FindByTypeName("GameManager").empty());
}

// --- The no-ad back-end ------------------------------------------------------------------------------

struct NoAdTest : test::FacadeTest {
    NoAdTest() : FacadeTest(/*scripted=*/false) {}
};

TEST_F(NoAdTest, RewardedVideoPaysOutInsideTheCallAndGameTimeRuns) {
    int paid = 0;
    // The back-end reports while ShowReward is still running. The order seen here is freeze,
    // request, pay, resume; freezing after the request would leave the game at 0, with no later
    // report to undo it.
    facade().ShowReward([&] {
        EXPECT_FLOAT_EQ(engine.timeScale(), 0.0f);  // still inside the request
        ++paid;
    });
    EXPECT_EQ(paid, 1);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.0f);
    EXPECT_FALSE(toast().visible());
}

TEST_F(NoAdTest, OfflineRewardedVideoShowsTheToastAndPaysNothing) {
    app().setOffline(true);
    // Neither 0 nor 1, so the last expectation shows that a refused request does not set the time
    // scale at all.
    engine.setTimeScale(0.75f);
    int paid = 0;
    facade().ShowReward([&] { ++paid; });
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(toast().text(), "请连接网络！");
    EXPECT_TRUE(log->contains("请连接网络！", engine::LogLevel::Info));
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.75f);
}

TEST_F(NoAdTest, SuccessMayAskForTheNextVideo) {
    std::vector<int> paid;
    facade().ShowReward([&] {
        paid.push_back(1);
        // This assigns the slot whose listener is on the call stack at that moment, so the running
        // listener must not depend on the slot still holding it. The inner request freezes time,
        // pays 2 and resumes before the outer one returns, and time must end at 1.
        facade().ShowReward([&] { paid.push_back(2); });  // replaces the listener that is running
    });
    EXPECT_EQ(paid, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.0f);
}

TEST_F(NoAdTest, OtherRequestsShowAndReportNothing) {
    Recorder r;
    Action close = r("close");
    facade().ShowInters(close, {.onLoadFailed = close, .onAdShowFailed = close, .OnAdClosed = close});
    facade().ShowBanner("0", r("clicked"), r("closed"));
    facade().ShowBigNative(allActions(r));
    facade().ShowSplash(allActions(r));
    facade().ShowFloatIcon(1, 1, allActions(r));
    // The flag for hidden videos is true on this back-end, as checked below, but the request
    // itself reports no code, so neither action runs.
    facade().ShowHidenVideo(r("hidden"), r("hidden fail"));
    facade().ShowBigNativeInters();
    EXPECT_TRUE(r.ran.empty());
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.0f);

    auto& noAd = SDKManager::_velaSDKInterface(engine);
    EXPECT_TRUE(noAd.getBigNativeFlag());
    EXPECT_TRUE(noAd.getIntersFlag());
    EXPECT_TRUE(noAd.getVideoFlag());
    EXPECT_TRUE(noAd.getNativeIntersFlag());
    EXPECT_TRUE(noAd.getHiddenVideoFlag());
    EXPECT_TRUE(noAd.isSupportExit());
    EXPECT_EQ(noAd.requestChannelValue(), 0);
}

// Uses the back-end without a facade. The first call finds no listener and must not call the empty
// slot or keep the reward for later: after two calls a single "1" has arrived.
TEST(NoAdBackEnd, RewardWithAnEmptySlotDoesNothing) {
    VelaSDK::SDKInterfaceNoAd noAd;
    noAd.ShowReward();
    std::vector<std::string> codes;
    noAd.OnRewardVideo = [&](const std::string& code) { codes.push_back(code); };
    noAd.ShowReward();
    EXPECT_EQ(codes, std::vector<std::string>{"1"});
}

// --- The Android channel without a native side -----------------------------------------------------------

struct AndroidTest : test::FacadeTest {
    AndroidTest() : FacadeTest(/*scripted=*/false) {
        // Done in the constructor so that the channel is in place before a test body first reaches
        // the back-end, whose choice is then fixed.
        VelaSDK::ChannelSetting::of(engine).setChannel(VelaSDK::Channel::Android);
    }
};

// Without a native side the video flag reads false, so the request stops at the gate with the
// toast. Time is frozen only after the gates, which keeps the game from waiting for a report that
// would not come.
TEST_F(AndroidTest, NoAdvertisementIsAvailableAndGameTimeNeverFreezes) {
    int paid = 0;
    facade().ShowReward([&] { ++paid; });
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(toast().text(), "暂时没有广告！");
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.0f);
}

}  // namespace
