// The Android back-end end to end: the game starts the advertising simulator and plays the
// facade's requests through it, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app_platform/application.h"
#include "engine/ui/button.h"
#include "facade_fixture.h"
#include "game/economy/store_controller.h"
#include "game/level/game_manager.h"
#include "game/services/channel_setting.h"
#include "game/services/native_ad_overlay.h"
#include "game/services/native_callback_receiver.h"
#include "game/services/sdk_interface_android.h"
#include "game/services/simulator_channel.h"

namespace {

using VelaSDK::SDKManager;

constexpr float kDt = 1.0f / 60.0f;
// SPELLWALK_BINARY_DIR is a string literal joined to the file name by the preprocessor's
// neighbouring-literal rule, so the simulator has to be built in that directory before these tests
// run.
const std::string kSimulator = SPELLWALK_BINARY_DIR "/ad_simulator";

struct SimulatorTest : test::FacadeTest {
    SimulatorTest() : FacadeTest(/*scripted=*/false) {}

    // The Android channel over a simulator with these options.
    void start(std::vector<std::string> options = {}) {
        // The program's path goes in front of its options, since the channel takes one list with
        // the executable first.
        options.insert(options.begin(), kSimulator);
        auto& channel = VelaSDK::ChannelSetting::of(engine);
        // The channel and the command line both have to be set before the back-end is first
        // reached, because that call makes the choice and starts the simulator.
        channel.setChannel(VelaSDK::Channel::Android);
        channel.setNativeSimulator(options);
        (void)SDKManager::_velaSDKInterface(engine);
    }
    void stepSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame. 0.6 s divided by the float step gives slightly
        // less than 36, which plain truncation would turn into 35 frames.
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5); i < n; ++i) engine.step(kDt);
    }
    std::vector<std::string> overlaySlots() {
        std::vector<std::string> slots;
        for (const auto& item : VelaSDK::NativeAdOverlay::of(engine).shown()) slots.push_back(item.slot);
        return slots;
    }
};

// Follows a video of one second. At 0.5 s it covers the screen and nothing is paid; the next 0.6 s
// pass its end, so the reward arrives and time resumes. Frames go on being stepped while the time
// scale is 0, so the reports must not depend on scaled game time.
TEST_F(SimulatorTest, RewardedVideoPaysOnceAndResumesGameTime) {
    start({"--seconds", "1"});
    engine.step(kDt);
    int paid = 0;
    facade().ShowReward([&] { ++paid; });
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.0f);
    stepSeconds(0.5);
    EXPECT_EQ(overlaySlots(), std::vector<std::string>{"full"});
    EXPECT_EQ(paid, 0);
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.0f);  // frozen while it plays
    stepSeconds(0.6);
    EXPECT_EQ(paid, 1);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.0f);
    EXPECT_TRUE(overlaySlots().empty());
    EXPECT_TRUE(log->contains("======ShowReward==========OnAdReward=======", engine::LogLevel::Info));
    // Two more seconds give a repeated report the chance to pay again, which the last check rules
    // out.
    stepSeconds(2);
    EXPECT_EQ(paid, 1);
}

TEST_F(SimulatorTest, TheStoresVideoForCoinsPaysOnceAndResumesGameTime) {
    start({"--seconds", "1"});
    engine::SceneObject& o = engine.CreateObject("Store");
    auto& store = o.AddComponent<StoreController>();
    auto& wand = engine.CreateObject("Wand", &o).AddComponent<engine::ui::Button>();
    auto& watch = engine.CreateObject("Watch", &o).AddComponent<engine::ui::Button>();
    btnDetail first;
    first.btn = wand.ref<engine::ui::Button>();
    // The buttons are assigned before the first frame, since the store connects its click handlers
    // when it is activated.
    store.btns = {first};
    store.btnWatchAds = watch.ref<engine::ui::Button>();
    engine.step(kDt);  // the store wires its buttons when first activated

    ASSERT_TRUE(watch.Click());
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.0f);
    stepSeconds(0.5);
    EXPECT_EQ(engine.prefs().GetInt("Coins"), 0);
    stepSeconds(0.6);
    const int32_t paid = engine.prefs().GetInt("Coins");
    // The reward lies in a half-open range: kRewardMin can be paid, kRewardEnd cannot.
    EXPECT_GE(paid, StoreController::kRewardMin);
    EXPECT_LT(paid, StoreController::kRewardEnd);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.0f);
    stepSeconds(2);
    EXPECT_EQ(engine.prefs().GetInt("Coins"), paid);
}

TEST_F(SimulatorTest, VideosThatFailOrAreSkippedPayNothingAndResumeTime) {
    struct Case {
        const char* option;
        const char* word;  // the status line that tells what happened
    };
    for (const Case& c :
         {Case{"--fail-load", "onLoadFailed"}, Case{"--fail-show", "onAdShowFailed"}, Case{"--skip", "OnAdClosed"}}) {
        SCOPED_TRACE(c.option);
        // The back-end choice holds for the process, so without this reset the second and third
        // pass would keep the simulator started with the first option. The log and the time scale
        // are reset as well, so that each pass proves its own line and its own resume.
        game::resetProcessState();
        log->clear();
        engine.setTimeScale(1.0f);
        start({c.option, "--seconds", "1"});
        int paid = 0, failed = 0;
        facade().ShowReward([&] { ++paid; }, [&] { ++failed; });
        stepSeconds(1.5);
        EXPECT_EQ(paid, 0);
        // One failure may be announced by several reports, but the fail action has to run exactly
        // once.
        EXPECT_EQ(failed, 1);
        EXPECT_FLOAT_EQ(engine.timeScale(), 1.0f);
        EXPECT_TRUE(log->contains(std::string("======ShowReward==========") + c.word + "======="));
    }
}

TEST_F(SimulatorTest, NoFillMeetsTheNoAdvertisementToast) {
    // With this option the simulator reports no video available, so the request is refused at the
    // facade's gate and time is never frozen.
    start({"--no-fill"});
    int paid = 0;
    facade().ShowReward([&] { ++paid; });
    EXPECT_EQ(toast().text(), "暂时没有广告！");
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.0f);
}

// Traces about 2.6 s. At 0.5 s the interstitial is up; at 1.05 s it has closed and the manager has
// a delayed ShowBigNative pending; at 1.6 s the big native has loaded and is the only slot shown.
// The last second makes sure the duplicate close did not schedule another one.
TEST_F(SimulatorTest, InterstitialCloseRunsTheGameManagersFollowUpOnceWithinHalfASecond) {
    start({"--seconds", "1"});
    engine::SceneObject& level = engine.CreateObject("GameManager");
    GameManager& manager = level.AddComponent<GameManager>();
    engine.step(kDt);
    manager.ShowInters();
    stepSeconds(0.5);
    EXPECT_EQ(overlaySlots(), (std::vector<std::string>{"full", "banner"}));  // the level's banner too
    EXPECT_EQ(log->count("======ShowBigNative==========onLoad======="), 0);

    // The close arrives twice (status 507 and code "106"); the big native comes once, 0.5 s on.
    stepSeconds(0.55);
    ASSERT_TRUE(log->contains("======ShowInters==========OnAdClosed======="));
    // Shows that the follow-up is waiting and has not run yet, so the count of one below comes
    // from the delayed call.
    EXPECT_TRUE(manager.IsInvoking("ShowBigNative"));
    stepSeconds(0.55);
    EXPECT_EQ(log->count("======ShowBigNative==========onLoad======="), 1);
    EXPECT_EQ(overlaySlots(), std::vector<std::string>{"native"});
    stepSeconds(1);
    EXPECT_EQ(log->count("======ShowBigNative==========onLoad======="), 1);
}

TEST_F(SimulatorTest, BannerAndBigNativeReplaceEachOther) {
    start();
    facade().ShowBanner();
    // The overlay is read only after a frame, because the simulator's answers are taken in while
    // the engine steps.
    engine.step(kDt);
    EXPECT_EQ(overlaySlots(), std::vector<std::string>{"banner"});
    facade().ShowBigNative();
    engine.step(kDt);
    EXPECT_EQ(overlaySlots(), std::vector<std::string>{"native"});
    facade().HidenBigNative();
    engine.step(kDt);
    EXPECT_TRUE(overlaySlots().empty());
}

TEST_F(SimulatorTest, AccountArchiveAndBlockedWordsAnswers) {
    start({"--blocked", "fool"});
    auto& receiver = VelaSDK::NativeCallbackReceiver::Init();
    SDKManager::_velaSDKInterface(engine).OnLoginSuccess = [] {};
    facade().Login();
    std::vector<std::string> archive;
    facade().SetGameArchive("v1", "coins_5", [&](const std::string& t) { archive.push_back(t); });
    // Lets the stored archive be answered before it is asked for again, which gives the two
    // entries below their fixed order.
    engine.step(kDt);
    facade().GetGameArchive("v1", [&](const std::string& t) { archive.push_back("got " + t); });
    std::vector<std::pair<bool, bool>> words;
    facade().GetBlockedWords("you fool", [&](bool a, bool b) { words.push_back({a, b}); });
    engine.step(kDt);
    EXPECT_TRUE(receiver.loggedIn);
    EXPECT_EQ(archive, (std::vector<std::string>{"coins_5", "got coins_5"}));
    // A text containing the word given with --blocked yields a single answer with both values
    // true.
    EXPECT_EQ(words, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_EQ(facade().RequestChannelValue(), 0);
}

TEST_F(SimulatorTest, BackKeyOnAndroidLeavesThroughTheNativeSide) {
    start();
    app().setPlatform(engine::RuntimePlatform::Android);
    facade().Exit();
    // Exit() only sends the request; the quit follows when the simulator's answer is handled in
    // this frame.
    engine.step(kDt);
    EXPECT_TRUE(app().quitRequested());
    EXPECT_TRUE(log->contains("AdSim: the player left the game", engine::LogLevel::Info));
}

TEST_F(SimulatorTest, ASimulatorThatCannotStartOrDiesLeavesTheGameRunning) {
    auto& channel = VelaSDK::ChannelSetting::of(engine);
    channel.setChannel(VelaSDK::Channel::Android);
    // A path that does not exist is noticed when the back-end is chosen. It ends in one error
    // line, and the game goes on without a native side.
    channel.setNativeSimulator({"/nonexistent/ad_simulator"});
    (void)SDKManager::_velaSDKInterface(engine);
    EXPECT_TRUE(log->contains(
        "SDK: the simulator /nonexistent/ad_simulator is not an executable file; advertising and account requests "
        "are dropped",
        engine::LogLevel::Error));

    // A simulator refusing its options exits at once: the first call finds it gone.
    std::string error;
    // Starting succeeds even though the program is about to refuse its option, so the pointer is
    // valid and the failure shows only at the first call.
    auto dying = VelaSDK::SimulatorChannel::start({kSimulator, "--no-such-option"}, error);
    ASSERT_NE(dying, nullptr) << error;
    // A call to a simulator that has gone answers false, as callInt below answers 0, instead of
    // waiting for a reply.
    EXPECT_FALSE(dying->callBool("getVideoFlag"));
    EXPECT_FALSE(dying->running());
    VelaSDK::NativeEvents events;
    // The loss is handed out as an event by the next poll, once, although it was discovered
    // earlier inside callBool.
    dying->poll(1.0, events);
    ASSERT_EQ(events.errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this compares the beginning of the
    // message and leaves its ending open.
    EXPECT_EQ(events.errors[0].rfind("SDK: the advertising simulator ", 0), 0u);
    dying->send(5, "");  // nothing to write to; nothing breaks
    EXPECT_EQ(dying->callInt("requestChannelValue"), 0);
}

}  // namespace
