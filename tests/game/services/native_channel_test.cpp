// The native message channel: the code tables, the Android back-end's outgoing text forms, and
// the receiver's parsing and routing of incoming reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facade_fixture.h"
#include "game/services/from_android.h"
#include "game/services/native_callback_receiver.h"
#include "game/services/native_report.h"
#include "game/services/sdk_interface_android.h"
#include "game/services/send_android.h"

namespace {

using VelaSDK::AdParams;
using VelaSDK::FromAndroid;
using VelaSDK::SendAndroid;
using Sent = std::vector<std::pair<int32_t, std::string>>;

// The expected numbers are written out here because they are the protocol with the native side:
// renumbering a constant must fail a test. The two directions number separately, so the same value
// can mean different things: 8 is Exit on the way out and onResourceResult on the way in, and 12
// is queryGameData out but getGameArchive in.
TEST(NativeCodes, TablesHoldEveryConstant) {
    const std::pair<int32_t, int32_t> outgoing[] = {
        {SendAndroid::InitSDK, 0},           {SendAndroid::Login, 1},
        {SendAndroid::ShowInterVideo, 3},    {SendAndroid::BannerAD, 4},
        {SendAndroid::ShowRewardedVideo, 5}, {SendAndroid::Exit, 8},
        {SendAndroid::ShowSplash, 11},       {SendAndroid::queryGameData, 12},
        {SendAndroid::OpenMoment, 13},       {SendAndroid::HideBanner, 14},
        {SendAndroid::getBigNativeFlag, 15}, {SendAndroid::hideBigNative, 16},
        {SendAndroid::checkBigNative, 17},   {SendAndroid::OpenMoreGame, 18},
        {SendAndroid::showBigNative, 19},    {SendAndroid::UmCustomEvent, 20},
        {SendAndroid::UmCustomEvents, 21},   {SendAndroid::switchAccount, 22},
        {SendAndroid::onLogout, 23},         {SendAndroid::UmRegisterEvent, 24},
        {SendAndroid::setGameArchive, 25},   {SendAndroid::getGameArchive, 26},
        {SendAndroid::showNativeInters, 27}, {SendAndroid::setVibrator, 28},
        {SendAndroid::getBlockedWords, 30},  {SendAndroid::ClearGameArchive, 31},
        {SendAndroid::showHiddenVideo, 32},  {SendAndroid::ShowFloatIcon, 34},
        {SendAndroid::HideFloatIcon, 35},    {SendAndroid::CentermutualPush, 37},
    };
    for (auto [constant, value] : outgoing) EXPECT_EQ(constant, value);
    const std::pair<int32_t, int32_t> incoming[] = {
        {FromAndroid::InitSDKSuccessful, 0},
        {FromAndroid::InitSDKFail, 1},
        {FromAndroid::LoginSuccess, 2},
        {FromAndroid::LoginFail, 3},
        {FromAndroid::Exit, 4},
        {FromAndroid::onResult, 7},
        {FromAndroid::onResourceResult, 8},
        {FromAndroid::LogOut, 9},
        {FromAndroid::onSwitchAccount, 10},
        {FromAndroid::getGameArchive, 12},
        {FromAndroid::OnSelectResult, 13},
        {FromAndroid::onAdResult, 14},
    };
    for (auto [constant, value] : incoming) EXPECT_EQ(constant, value);
}

// A native side that records requests and answers calls from a table.
struct RecordingChannel final : VelaSDK::NativeChannel {
    // Pointers to lists owned by the test. The channel itself is moved into the back-end, so the
    // test could not read lists kept inside it; the lists have to outlive the back-end.
    Sent* sent;
    std::vector<std::string>* asked;
    explicit RecordingChannel(Sent& s, std::vector<std::string>& a) : sent(&s), asked(&a) {}
    void send(int32_t code, const std::string& text) override { sent->push_back({code, text}); }
    bool callBool(std::string_view method) override {
        asked->emplace_back(method);
        // One name answers false and the others true, so a flag that asked under the wrong name,
        // or turned its answer round, would be noticed.
        return method != "getIntersFlag";
    }
    int32_t callInt(std::string_view method) override {
        asked->emplace_back(method);
        return 42;
    }
    // Nothing comes in on this channel; incoming reports are tested directly on the receiver
    // below.
    void poll(double, VelaSDK::NativeEvents&) override {}
};

// Each operation is called once, in the order of the `expected` list. Comparing the complete lists
// checks code, text, order and count together, and since the list begins with Login it also shows
// that building the back-end sends nothing.
TEST(AndroidBackEnd, EveryRequestSendsItsCodeAndTextForm) {
    Sent sent;
    std::vector<std::string> asked;
    VelaSDK::SDKInterfaceAndroid android(std::make_unique<RecordingChannel>(sent, asked));

    android.Login();
    android.ShowInters();
    android.ShowBanner("top");
    android.ShowReward();
    android.Exit();
    android.ShowSplash();
    android.queryGameData("https://example.invalid/q?a=1");
    android.Openforum();
    android.HideBanner();
    android.hideBigNative();
    android.checkBigNative();
    android.OpenMoreGame();
    android.showBigNative();
    android.UmCustomEvent("level_start");
    android.UmCustomEvents("level_end", "3");
    android.switchAccount();
    android.Logout();
    android.UmRegisterEvent("signup");
    // Version and data are joined by one underscore, and the data goes out unescaped: "v2" and
    // "coins=5_x" become "v2_coins=5_x". The first underscore is therefore the separator, provided
    // the version has none.
    android.setGameArchive("v2", "coins=5_x");
    android.getGameArchive("v2");
    android.showNativeInters();
    // Numbers travel as plain decimal text, sign included, so -40 is sent as "-40".
    android.setVibrator(-40);
    android.getBlockedWords("hello world");
    android.ClearGameArchive("v2");
    android.ShowHiddenVideo();
    android.ShowFloatIcon(0.1f, -2.0f);
    android.HideFloatIcon();
    android.CentermutualPush(3);

    const Sent expected = {
        {1, ""},
        {3, ""},
        {4, "top"},
        {5, ""},
        {8, ""},
        {11, ""},
        {12, "https://example.invalid/q?a=1"},
        {13, ""},
        {14, ""},
        {16, ""},
        {17, ""},
        {18, ""},
        {19, ""},
        {20, "level_start"},
        {20, "level_end 3"},  // several values travel under the single-event code; 21 is never sent
        {22, ""},
        {23, ""},
        {24, "signup"},
        {25, "v2_coins=5_x"},
        {26, "v2"},
        {27, ""},
        {28, "-40"},
        {30, "hello world"},
        {31, "v2"},
        {32, ""},
        {34, R"({"PosX":0.1,"PosY":-2})"},
        {35, ""},
        {37, "3"},
    };
    EXPECT_EQ(sent, expected);

    // Flags and the channel value are direct calls, answered unchanged.
    EXPECT_TRUE(android.getBigNativeFlag());
    EXPECT_FALSE(android.getIntersFlag());
    EXPECT_TRUE(android.getVideoFlag());
    EXPECT_TRUE(android.getNativeIntersFlag());
    EXPECT_TRUE(android.getHiddenVideoFlag());
    EXPECT_TRUE(android.isSupportExit());
    EXPECT_EQ(android.requestChannelValue(), 42);
    // The names asked for are part of the contract as well, since the native side is called by
    // method name and not by a code.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"getBigNativeFlag", "getIntersFlag", "getVideoFlag", "getNativeIntersFlag",
                                        "getHiddenVideoFlag", "isSupportExit", "requestChannelValue"}));
    EXPECT_EQ(sent.size(), expected.size());  // asking sends nothing
}

TEST(AndroidBackEnd, FloatIconPositionsKeepTheirFloatDigits) {
    EXPECT_EQ(VelaSDK::SDKInterfaceAndroid::floatIconText(0.25f, 3.0f), R"({"PosX":0.25,"PosY":3})");
    EXPECT_EQ(VelaSDK::SDKInterfaceAndroid::floatIconText(1e30f, -0.0f), R"({"PosX":1e+30,"PosY":-0})");
    EXPECT_EQ(VelaSDK::SDKInterfaceAndroid::floatIconText(INFINITY, NAN), R"({"PosX":null,"PosY":null})");
}

// --- Incoming reports -------------------------------------------------------------------------------

// The scripted back-end's slots, each recording what reached it.
struct ReceiverTest : test::FacadeTest {
    std::vector<std::string> heard;
    // Base classes are constructed before members, so the fixture has already reset the process
    // state when Init runs and the receiver starts logged out.
    VelaSDK::NativeCallbackReceiver& receiver = VelaSDK::NativeCallbackReceiver::Init();

    // Every slot used here is filled directly on the scripted back-end, and the tests on this
    // fixture do not call facade(), so what lands in `heard` is the receiver's own routing without
    // the facade's listeners.
    ReceiverTest() {
        auto text = [this](const char* slot) {
            // The inner lambda copies the `slot` pointer, which stays valid after the factory
            // returns because the callers pass string literals.
            return [this, slot](const std::string& t) { heard.push_back(std::string(slot) + "(" + t + ")"); };
        };
        auto plain = [this](const char* slot) { return [this, slot] { heard.push_back(slot); }; };
        auto status = [this](const char* slot) {
            return [this, slot](const AdParams& p) {
                // Writes the parameters in a fixed order: platform, ad code, source, type, status,
                // message. A splash report thus reads "OnSplashResult(android,c9,3,1,500,none)".
                heard.push_back(std::string(slot) + "(" + p.platform + "," + p.adCode + "," +
                                std::to_string(p.adSource) + "," + std::to_string(p.adType) + "," +
                                std::to_string(p.adStatus) + "," + p.msg + ")");
            };
        };
        sdk->OnIntersClose = text("OnIntersClose");
        sdk->OnRewardVideo = text("OnRewardVideo");
        sdk->OnInitSDKSuccessful = plain("OnInitSDKSuccessful");
        sdk->OnInitSDKFail = plain("OnInitSDKFail");
        sdk->OnLoginSuccess = plain("OnLoginSuccess");
        sdk->OnLoginFail = plain("OnLoginFail");
        sdk->OnLoginOut = plain("OnLoginOut");
        sdk->OnSwitchAccount = plain("OnSwitchAccount");
        sdk->OnResourceResult = text("OnResourceResult");
        sdk->OnGameArchiveResult = text("OnGameArchiveResult");
        sdk->OnBlockedWordsResult = [this](bool a, bool b) {
            heard.push_back(std::string("OnBlockedWordsResult(") + (a ? "true" : "false") + "," +
                            (b ? "true" : "false") + ")");
        };
        sdk->OnVideoResult = status("OnVideoResult");
        sdk->OnSplashResult = status("OnSplashResult");
        sdk->OnBannerResult = status("OnBannerResult");
        sdk->OnIntersResult = status("OnIntersResult");
        sdk->OnNativeResult = status("OnNativeResult");
        sdk->OnFloatIconResult = status("OnFloatIconResult");
    }

    // The result says whether the report was understood, not whether a slot was raised: a
    // well-formed report that leads nowhere still gives true.
    bool deliver(const std::string& text) { return receiver.OnMessage(engine, text); }
};

// Builds an ad status report, whose `msg` is itself JSON text and so has its quotes escaped.
// `adType` is inserted as given, letting a caller pass 1 as a number or \"2\" as an escaped
// string, while `adStatus` is put in quotes. The report has no platform member; the "android" in
// the expected results is added by the receiver, and `error` arrives as the parameters' `msg`.
std::string status(const std::string& adType, const std::string& adStatus) {
    return R"({"type":14,"msg":"{\"adCode\":\"c9\",\"adSource\":\"3\",\"adType\":)" + adType + R"(,\"adStatus\":\")" +
           adStatus + R"(\",\"error\":\"none\"}"})";
}

TEST_F(ReceiverTest, EachCodeRaisesItsSlot) {
    struct Case {
        std::string text;
        std::vector<std::string> heard;
    };
    // Codes are accepted as numbers or as decimal strings. Code 7 reaches two slots, the reward
    // first and then the interstitial close. Code 13 is split at underscores, and its parts are
    // trimmed and read without regard to case, with a third part ignored: " false _TRUE _x" gives
    // false and true. Login success, code 2, has its own test because it also changes the flag.
    const Case cases[] = {
        {R"({"type":0,"msg":""})", {"OnInitSDKSuccessful"}},
        {R"({"type":"1","msg":"ignored"})", {"OnInitSDKFail"}},
        {R"({"type":3,"msg":""})", {"OnLoginFail"}},
        {R"({"type":4,"msg":""})", {}},
        {R"({"type":7,"msg":"106"})", {"OnRewardVideo(106)", "OnIntersClose(106)"}},
        {R"({"type":8,"msg":"{\"level\":4}"})", {"OnResourceResult({\"level\":4})"}},
        {R"({"type":9,"msg":""})", {"OnLoginOut"}},
        {R"({"type":10,"msg":""})", {"OnSwitchAccount"}},
        {R"({"type":12,"msg":"{\"gameArchive\":\"abc\"}"})", {"OnGameArchiveResult({\"gameArchive\":\"abc\"})"}},
        {R"({"type":13,"msg":"True_False"})", {"OnBlockedWordsResult(true,false)"}},
        {R"({"type":13,"msg":" false _TRUE _x"})", {"OnBlockedWordsResult(false,true)"}},
        {status("1", "500"), {"OnSplashResult(android,c9,3,1,500,none)"}},
        {status(R"(\"2\")", "506"), {"OnBannerResult(android,c9,3,2,506,none)"}},
        {status("3", "507"), {"OnIntersResult(android,c9,3,3,507,none)"}},
        {status("4", "509"), {"OnVideoResult(android,c9,3,4,509,none)"}},
        {status("5", "503"), {"OnNativeResult(android,c9,3,5,503,none)"}},
        {status("6", "504"), {}},  // floating icons never reach their slot on this channel
        {status("0", "504"), {}},
        {R"({"type":11,"msg":""})", {}},
        {R"({"type":-1,"msg":""})", {}},
        {R"({"type":15,"msg":""})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        heard.clear();
        EXPECT_TRUE(deliver(c.text));
        EXPECT_EQ(heard, c.heard);
    }
    // The log is not cleared between cases, so this one check covers all of them, including the
    // reports that raise nothing.
    EXPECT_FALSE(log->contains("SDK: dropped", engine::LogLevel::Error));
}

TEST_F(ReceiverTest, MalformedReportsAreDroppedWithoutAStateChange) {
    // The type must be a whole number in 32-bit range, with no sign, space or trailing letter when
    // given as a string. 4294967303 is 2^32 + 7 and would turn into the valid code 7 if it were
    // cut to 32 bits. The report with type 2 lacks its closing brace; a lenient parser would take
    // it for a login. The last three are code 14 with a missing member, a type in words and a
    // fractional source.
    const std::string cases[] = {
        "",
        "not json",
        "[7, \"1\"]",
        R"({"msg":"1"})",
        R"({"type":7})",
        R"({"type":7.0,"msg":"1"})",
        R"({"type":"7a","msg":"1"})",
        R"({"type":" 7","msg":"1"})",
        R"({"type":"+7","msg":"1"})",
        R"({"type":4294967303,"msg":"1"})",
        R"({"type":2,"msg":"")",
        R"({"type":13,"msg":"True"})",
        R"({"type":13,"msg":"True_yes"})",
        R"({"type":13,"msg":"1_0"})",
        R"({"type":14,"msg":"not json"})",
        R"({"type":14,"msg":"{\"adCode\":\"c\",\"adSource\":1,\"adType\":4,\"adStatus\":509}"})",
        R"({"type":14,"msg":"{\"adCode\":\"c\",\"adSource\":1,\"adType\":\"four\",\"adStatus\":509,\"error\":\"\"}"})",
        R"({"type":14,"msg":"{\"adCode\":\"c\",\"adSource\":1.5,\"adType\":4,\"adStatus\":509,\"error\":\"\"}"})",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        log->clear();
        EXPECT_FALSE(deliver(text));
        EXPECT_TRUE(heard.empty());
        EXPECT_FALSE(receiver.loggedIn);
        // Exactly one record per bad report, at error level. rfind with position 0 is a
        // starts-with test, so the reason inside the parentheses is free to differ.
        ASSERT_EQ(log->records().size(), 1u);
        EXPECT_EQ(log->records()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log->records()[0].text.rfind("SDK: dropped a native report (", 0), 0u);
    }
}

TEST(NativeReportLog, OutsideTextStaysOneReadableLine) {
    struct Case {
        std::string text;
        size_t limit;
        std::string logged;
    };
    // Control characters and bytes that are not valid UTF-8 are shown as \x and two hex digits. A
    // newline inside a report can therefore not begin a log line of its own: "x", newline, "0
    // 0.000" is logged as "x\x0a0 0.000". With a limit of 4 the result keeps two characters of
    // three bytes each, 6 bytes in all, so a character begun below the limit is finished before
    // the "..." is added.
    const Case cases[] = {
        {"plain {\"type\": 7}", 200, "plain {\"type\": 7}"},
        {"x\n0 0.000 R forged", 200, "x\\x0a0 0.000 R forged"},
        {"tab\there\x7f", 200, "tab\\x09here\\x7f"},
        {"bad \xff\xc3 bytes", 200, "bad \\xff\\xc3 bytes"},
        {"登录登录", 4, "登录..."},  // whole characters only
        {std::string(300, 'a'), 200, std::string(200, 'a') + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(VelaSDK::textForLog(c.text, c.limit), c.logged) << c.text;
}

// The flag follows the slot, not the report alone. With the slot empty the report is accepted but
// `loggedIn` stays false, so a listener has to be in place before the login reply arrives.
TEST_F(ReceiverTest, LoginSuccessSetsTheFlagOnlyWhenItsSlotIsFilled) {
    sdk->OnLoginSuccess = nullptr;
    EXPECT_TRUE(deliver(R"({"type":2,"msg":""})"));
    EXPECT_FALSE(receiver.loggedIn);
    sdk->OnLoginSuccess = [this] { heard.push_back("OnLoginSuccess"); };
    EXPECT_TRUE(deliver(R"({"type":"2","msg":""})"));
    EXPECT_TRUE(receiver.loggedIn);
    EXPECT_EQ(heard, std::vector<std::string>{"OnLoginSuccess"});
}

// The facade's listeners behind the channel, as the game wires them.
struct RoutedTest : test::FacadeTest {
    // The slots are left to the facade here. It fills them when it is first used, so a test has to
    // call facade() before it delivers a report.
    bool deliver(const std::string& text) { return VelaSDK::NativeCallbackReceiver::Init().OnMessage(engine, text); }
};

// Code 7 with "106" reaches the reward and the interstitial listener alike. The interstitial runs
// its close callback and time resumes, but the reward runs neither success nor fail and stays
// pending, so the later "1" can still pay it.
TEST_F(RoutedTest, CloseCodeWhileARewardIsPendingClosesTheInterstitialAndResumesTime) {
    std::vector<std::string> ran;
    facade().ShowReward([&] { ran.push_back("success"); }, [&] { ran.push_back("fail"); });
    facade().ShowInters([&] { ran.push_back("closesuccess"); });
    ASSERT_FLOAT_EQ(engine.timeScale(), 0.0f);
    deliver(R"({"type":7,"msg":"106"})");
    EXPECT_EQ(ran, std::vector<std::string>{"closesuccess"});
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.0f);

    ran.clear();
    deliver(R"({"type":7,"msg":"1"})");
    EXPECT_EQ(ran, std::vector<std::string>{"success"});
}

// An ad status and a result code take separate paths. Status 509 for ad type 4 runs the OnAdReward
// action and logs it, but leaves the time scale at 0; in the test above it is a code 7 report that
// sets it back to 1.
TEST_F(RoutedTest, RewardStatusRunsItsActionButTimeStaysFrozen) {
    int rewarded = 0;
    facade().ShowReward([] {}, {}, {.OnAdReward = [&] { ++rewarded; }});
    deliver(status("4", "509"));
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(log->contains("======ShowReward==========OnAdReward=======", engine::LogLevel::Info));
    EXPECT_FLOAT_EQ(engine.timeScale(), 0.0f);
}

TEST_F(RoutedTest, GameManagersInterstitialHandlerRunsOnItsStatusesAndCloseCode) {
    int closes = 0;
    // The same action is given as the close callback and for three status events, so a single
    // counter adds up all the ways an interstitial can end.
    const VelaSDK::Action close = [&] { ++closes; };
    facade().ShowInters(close, {.onLoadFailed = close, .onAdShowFailed = close, .OnAdClosed = close});
    for (const char* s : {"502", "505", "507", "504", "508"}) deliver(status("3", s));
    deliver(R"({"type":7,"msg":"106"})");
    deliver(R"({"type":7,"msg":"1"})");
    // Seven reports are delivered and four must count. The other three have to leave the counter
    // alone, so a listener that reacted to every status, or took "1" for a close, would overshoot.
    EXPECT_EQ(closes, 4);
}

}  // namespace
