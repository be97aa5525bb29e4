// The facade's operations besides advertising: forwarding, the archive and blocked-words
// replies, account, the device keys, the iOS-only operations and the iOS back-end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/scripted_input_source.h"
#include "facade_fixture.h"
#include "game/services/native_callback_receiver.h"
#include "game/services/sdk_interface_ios.h"

namespace {

using VelaSDK::SDKManager;
using Calls = std::vector<std::string>;

using ServicesTest = test::FacadeTest;

// Each case makes one facade call and names the single entry the scripted back-end must record for
// it. The table also fixes where the facade changes something on the way: three mutual-push
// operations become one back-end call with 1, 2 or 3, and an empty blocked-words text is sent as
// "default" while "fool" goes out as it is.
TEST_F(ServicesTest, ForwardingOperations) {
    struct Case {
        std::function<void(SDKManager&)> call;
        std::string sent;
    };
    const Case cases[] = {
        {[](SDKManager& m) { m.UmCustomeEvent("start"); }, "UmCustomEvent(start)"},
        {[](SDKManager& m) { m.UmCustomeEvents("end", "3"); }, "UmCustomEvents(end,3)"},
        {[](SDKManager& m) { m.CentermutualPush(); }, "CentermutualPush(1)"},
        {[](SDKManager& m) { m.SelectmutualPush(); }, "CentermutualPush(2)"},
        {[](SDKManager& m) { m.HiddenMutualPush(); }, "CentermutualPush(3)"},
        {[](SDKManager& m) { m.OpenMoreGame(); }, "OpenMoreGame"},
        {[](SDKManager& m) { m.SwitchAccount(); }, "switchAccount"},
        {[](SDKManager& m) { m.Exit(); }, "Exit"},
        {[](SDKManager& m) { m.QueryGameData("u", {}); }, "queryGameData(u)"},
        {[](SDKManager& m) { m.SetGameArchive("1", "d"); }, "setGameArchive(1,d)"},
        {[](SDKManager& m) { m.GetGameArchive("1", {}); }, "getGameArchive(1)"},
        {[](SDKManager& m) { m.ClearGameArchive("1", {}); }, "ClearGameArchive(1)"},
        {[](SDKManager& m) { m.GetBlockedWords("", {}); }, "getBlockedWords(default)"},
        {[](SDKManager& m) { m.GetBlockedWords("fool", {}); }, "getBlockedWords(fool)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // The record is emptied for each case and then compared as a whole list, so a second,
        // unexpected back-end call fails the case just as a missing one does.
        sdk->calls.clear();
        c.call(facade());
        EXPECT_EQ(sdk->calls, Calls{c.sent});
    }
    // Here the value is a return value, not a recorded call, so it is checked apart from the
    // table. The no-ad back-end gives 0 for the same operation.
    EXPECT_EQ(facade().RequestChannelValue(), 7);
}

// An archive reply carries nothing that says which request it answers, so the facade hands it to
// the callback registered last. Set is requested before Get here, so `got` receives the replies
// and `set` must still be empty at the end.
TEST_F(ServicesTest, ArchiveReplyPassesTheGameArchiveMemberToTheLatestRequest) {
    std::vector<std::string> set, got;
    facade().SetGameArchive("1", "abc", [&](const std::string& t) { set.push_back(t); });
    facade().GetGameArchive("1", [&](const std::string& t) { got.push_back(t); });
    struct Case {
        const char* reply;
        const char* passed;  // nullptr: dropped with an error line
    };
    // A string member is passed on without its quotes, and an object member as its JSON text, so
    // {"coins":5} stays parseable by the receiver. An empty string is still a valid archive and
    // reaches the callback; a missing member, an array and plain text do not.
    const Case cases[] = {
        {R"({"gameArchive":"abc"})", "abc"}, {R"({"gameArchive":{"coins":5},"other":1})", R"({"coins":5})"},
        {R"({"gameArchive":""})", ""},       {R"({"other":"abc"})", nullptr},
        {R"(["gameArchive"])", nullptr},     {"gameArchive", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        got.clear();
        log->clear();
        sdk->Raise(sdk->OnGameArchiveResult, std::string(c.reply));
        EXPECT_EQ(got, c.passed ? std::vector<std::string>{c.passed} : std::vector<std::string>{});
        // Comparing the search result with `passed == nullptr` checks both directions: a dropped
        // reply must log the error, and a delivered one must not.
        EXPECT_EQ(log->contains("SDK: archive reply without a \"gameArchive\" member dropped", engine::LogLevel::Error),
                  c.passed == nullptr);
    }
    EXPECT_TRUE(set.empty());

    // A request without a callback also replaces the earlier one. The last table case left `got`
    // empty, so if the Get callback were still registered, "abc" would show up in it.
    facade().SetGameArchive("1", "abc");  // no callback: the reply is dropped quietly
    sdk->Raise(sdk->OnGameArchiveResult, std::string(R"({"gameArchive":"abc"})"));
    EXPECT_EQ(got, std::vector<std::string>{});
}

// Unlike archive replies, these are not parsed by the facade, so a text that is no JSON at all
// arrives as it was raised.
TEST_F(ServicesTest, QueryAndBlockedWordsRepliesPassThroughUnchanged) {
    std::vector<std::string> replies;
    facade().QueryGameData("u", [&](const std::string& t) { replies.push_back(t); });
    sdk->Raise(sdk->OnResourceResult, std::string("not even JSON"));
    EXPECT_EQ(replies, std::vector<std::string>{"not even JSON"});

    std::vector<std::pair<bool, bool>> answers;
    // The callback stays registered after its first answer: one request is followed by two raised
    // results, and both are heard in order.
    facade().GetBlockedWords("x", [&](bool a, bool b) { answers.push_back({a, b}); });
    sdk->Raise(sdk->OnBlockedWordsResult, true, false);
    sdk->Raise(sdk->OnBlockedWordsResult, false, true);
    EXPECT_EQ(answers, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
}

// The facade decides by the `loggedIn` flag of the receiver, which this test sets by hand. While
// it is false LogOut sends nothing and Login goes through; once it is true the two swap roles.
TEST_F(ServicesTest, LoginOnlyWhileLoggedOutLogoutOnlyWhileLoggedIn) {
    auto& receiver = VelaSDK::NativeCallbackReceiver::Init();
    facade().LogOut();
    EXPECT_EQ(sdk->calls, Calls{});
    facade().Login();
    EXPECT_EQ(sdk->calls, Calls{"Login"});

    receiver.loggedIn = true;  // a login succeeded
    takeLog();
    facade().Login();
    facade().Login();
    // `calls` is not cleared in this test, so the one "Login" is the entry from before the flag
    // was set. Both refused attempts add a log line instead.
    EXPECT_EQ(sdk->calls, Calls{"Login"});
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"玩家已经登录", "玩家已经登录"}));
    facade().LogOut();
    EXPECT_EQ(sdk->calls, (Calls{"Login", "Logout"}));
    EXPECT_TRUE(receiver.loggedIn);  // the facade leaves the flag alone
}

TEST_F(ServicesTest, BackAndHomeKeysLeaveOnAndroidOnly) {
    auto& input = engine::input::Input::install(engine);
    // Called for its effect: the facade has to exist before the engine steps, because the keys are
    // handled during a step.
    facade();
    struct Case {
        engine::RuntimePlatform platform;
        std::vector<engine::input::Key> keys;
        // Each key counts by itself, so Escape and Home pressed in the same frame give 2 exits.
        size_t exits;
    };
    using engine::input::Key;
    const Case cases[] = {
        {engine::RuntimePlatform::Android, {Key::Escape, Key::Home}, 2},
        {engine::RuntimePlatform::Android, {Key::Escape}, 1},
        {engine::RuntimePlatform::Android, {Key::Home}, 1},
        {engine::RuntimePlatform::Android, {Key::Space}, 0},
        {engine::RuntimePlatform::Desktop, {Key::Escape, Key::Home}, 0},
        {engine::RuntimePlatform::IOS, {Key::Escape, Key::Home}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::toString(c.platform));
        app().setPlatform(c.platform);
        sdk->calls.clear();
        for (Key k : c.keys) input.scripted().key(k);
        engine.step(1.0f / 60);
        // The second step would double the count if a press were handled again in the following
        // frame.
        engine.step(1.0f / 60);  // a key goes down in one frame only
        // The count constructor builds `exits` copies of "Exit"; with 0 it gives the empty list
        // that the other platforms and the Space key must produce.
        EXPECT_EQ(sdk->calls, Calls(c.exits, "Exit"));
    }
}

TEST_F(ServicesTest, IosOnlyOperationsReachTheNativeManager) {
    facade().CloudUpload("1", "data");
    // The first iOS operation creates both the native manager's object and the callback object,
    // with no setup call before it.
    EXPECT_NE(engine.Find("IOSSDKManager"), nullptr);
    EXPECT_NE(engine.Find("OSEvent"), nullptr);
    EXPECT_EQ(facade().Cloudload("1"), "");
    facade().Rate("app");
    facade().UmCustomEventIOS("e", "{}");
    facade().GameCenter();
    facade().ShowAchievementUI();
    facade().SetAchievementProgress("a", 1.0f);
    EXPECT_TRUE(sdk->calls.empty());  // the back-end is not involved
}

// --- The iOS back-end -----------------------------------------------------------------------------------

using IosBackEndTest = test::FacadeTest;

TEST_F(IosBackEndTest, StoredLogTextsAreTheirLatin1CharactersByteForByte) {
    VelaSDK::SDKInterfaceIOS ios(engine);
    // Asking for this flag writes a log line of its own, which is why `flagLine` comes first in
    // the expected log.
    EXPECT_FALSE(ios.getBigNativeFlag());
    ios.Exit();
    // Characters from U+0080 to U+00FF take two bytes each in UTF-8: Í is U+00CD and becomes C3
    // 8D. Spelling out the bytes keeps the expected text independent of how an editor shows or
    // saves it.
    const std::string exitLine = "\xC3\x8D\xC3\x8B\xC2\xB3\xC3\xB6";  // Í Ë ³ ö
    const std::string flagLine =
        "\xC3\x85\xC3\x90\xC2\xB6\xC3\x8F\xC3\x8A\xC3\x87\xC2\xB7\xC3\xB1\xC3\x93\xC3\x90\xC3\x94"
        "\xC2\xAD"  // the soft hyphen after Ô
        "\xC3\x89\xC3\xBA\xC3\x8C\xC3\xB9\xC3\x86\xC2\xAC";
    EXPECT_EQ(takeLog(), (std::vector<std::string>{flagLine, exitLine, "Application: quit requested"}));
    EXPECT_TRUE(app().quitRequested());
}

TEST_F(IosBackEndTest, ForwardsWhereTheNativeManagerHasAnOperation) {
    VelaSDK::SDKInterfaceIOS ios(engine);
    ios.CentermutualPush(4);
    ios.ShowSplash();
    ios.getBlockedWords("x");
    // The manager's object is made on first use, so its absence proves that none of the three
    // calls above reached it. ShowBanner then makes it appear.
    EXPECT_EQ(engine.Find("IOSSDKManager"), nullptr);  // nothing to forward to
    ios.ShowBanner("0");
    EXPECT_NE(engine.Find("IOSSDKManager"), nullptr);

    EXPECT_FALSE(ios.getIntersFlag());
    EXPECT_FALSE(ios.getVideoFlag());
    EXPECT_TRUE(ios.getNativeIntersFlag());
    EXPECT_TRUE(ios.getHiddenVideoFlag());
    EXPECT_TRUE(ios.isSupportExit());
    EXPECT_EQ(ios.requestChannelValue(), 0);
    int rewards = 0;
    ios.OnRewardVideo = [&](const std::string&) { ++rewards; };
    ios.ShowReward();
    EXPECT_EQ(rewards, 0);  // the reward comes from the iOS callback object, not the back-end
}

// --- The no-ad back-end's replies -----------------------------------------------------------------------

struct NoAdServicesTest : test::FacadeTest {
    // Without the scripted back-end `sdk` stays null, so tests on this fixture must work through
    // the facade and not touch `sdk`.
    NoAdServicesTest() : FacadeTest(/*scripted=*/false) {}
};

// One counter is shared by all the callbacks, so a reply to any of these requests would fail the
// test.
TEST_F(NoAdServicesTest, RepliesNeverComeAndTheChannelValueIsZero) {
    int replies = 0;
    auto text = [&](const std::string&) { ++replies; };
    facade().QueryGameData("u", text);
    facade().SetGameArchive("1", "d", text);
    facade().GetGameArchive("1", text);
    facade().ClearGameArchive("1", text);
    facade().GetBlockedWords("w", [&](bool, bool) { ++replies; });
    facade().Login();
    EXPECT_EQ(replies, 0);
    EXPECT_EQ(facade().RequestChannelValue(), 0);
}

}  // namespace
