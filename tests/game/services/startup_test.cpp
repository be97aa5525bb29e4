// Start-up and global objects: the start-up object's callbacks and single splash request, the
// persistent helper, global objects, and page buttons as tabs over the client event bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup.h"
#include "engine/ui/button.h"
#include "facade_fixture.h"
#include "game/services/btn_page.h"
#include "game/services/client_event_bus.h"
#include "game/services/first_in.h"
#include "game/services/helper.h"
#include "game/services/native_callback_receiver.h"

namespace {

using Calls = std::vector<std::string>;

// Scene "One" carries both start-up components, scene "Two" only a second FirstIn. Loading "Two"
// after "One" therefore puts a later copy beside the first, because the first object is kept alive
// across the load.
struct StartUpTest : test::FacadeTest {
    StartUpTest() {
        engine.addSceneText("One", R"({"objects": [{"name": "Boot", "components": [{"type": "FirstIn"},
                                                   {"type": "PELSDKInitialization"}]}]})");
        engine.addSceneText("Two", R"({"objects": [{"name": "Boot again", "components": [{"type": "FirstIn"}]}]})");
    }
};

TEST_F(StartUpTest, SplashIsAskedForOnceAndALaterCopyRemovesItsObject) {
    ASSERT_TRUE(engine.LoadSceneNow("One"));
    EXPECT_EQ(sdk->calls, Calls{"ShowSplash"});
    EXPECT_TRUE(VelaSDK::NativeCallbackReceiver::Init().loginShown);
    ASSERT_NE(engine.Find("Boot"), nullptr);
    EXPECT_TRUE(engine.Find("Boot")->keptAlive());

    // The two callbacks are emptied first, so the checks at the end can pass only if the copy
    // assigns them before it is removed.
    sdk->OnLoginSuccess = nullptr;
    sdk->OnInitSDKFail = nullptr;
    ASSERT_TRUE(engine.LoadSceneNow("Two"));
    // The call list has not been cleared since the first load, so a single entry proves that the
    // second load asked for nothing more.
    EXPECT_EQ(sdk->calls, Calls{"ShowSplash"});
    // Inactive objects are included in the search, so a copy that was only switched off would fail
    // here as well.
    EXPECT_EQ(engine.Find("Boot again", /*includeInactive=*/true), nullptr);
    EXPECT_NE(engine.Find("Boot"), nullptr);
    EXPECT_TRUE(sdk->OnLoginSuccess);  // filled again by the copy
    EXPECT_TRUE(sdk->OnInitSDKFail);
}

TEST_F(StartUpTest, NoSplashAfterALogin) {
    // The flag has to be set before the scene loads, because the splash request is decided during
    // the load.
    VelaSDK::NativeCallbackReceiver::Init().loggedIn = true;
    ASSERT_TRUE(engine.LoadSceneNow("One"));
    EXPECT_EQ(sdk->calls, Calls{});
}

TEST_F(StartUpTest, CallbacksLogAndTheLoginSetsTheFlag) {
    ASSERT_TRUE(engine.LoadSceneNow("One"));
    // Lines logged while the scene loaded are dropped, so record 0 belongs to the first callback
    // raised below.
    log->clear();
    sdk->Raise(sdk->OnLoginSuccess);
    sdk->Raise(sdk->OnLoginFail);
    sdk->Raise(sdk->OnInitSDKSuccessful);
    sdk->Raise(sdk->OnInitSDKFail);
    using engine::LogLevel;
    // The rows stand in the order of the raises above. Levels are compared too: a failed login is
    // an error, whereas a failed initialisation is logged as plain information.
    const std::vector<std::pair<std::string, LogLevel>> expected = {
        {"登录成功,进入游戏...", LogLevel::Info},
        {"登录失败！", LogLevel::Error},
        {"初始化成功，登录游戏", LogLevel::Info},
        {"SDK初始化失败！", LogLevel::Info},
    };
    // A size mismatch ends the test here, before the loop could index past the end of the records.
    ASSERT_EQ(log->records().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log->records()[i].text, expected[i].first);
        EXPECT_EQ(log->records()[i].level, expected[i].second);
    }
    EXPECT_TRUE(VelaSDK::NativeCallbackReceiver::Init().loggedIn);
    // The splash request from the scene load is removed, so what remains in the list can come only
    // from Login().
    sdk->calls.clear();
    facade().Login();
    EXPECT_EQ(sdk->calls, Calls{});  // already logged in
}

TEST_F(StartUpTest, LaterHelperRemovesOnlyItsComponent) {
    engine::SceneObject& first = engine.CreateObject("Helper A");
    // Init() is called by hand on the first helper, before the second exists, which makes the
    // first one the persistent one.
    first.AddComponent<VelaSDK::Helper>().Init();
    engine::SceneObject& second = engine.CreateObject("Helper B");
    second.AddComponent<VelaSDK::Helper>();
    // One frame passes before the checks, so the second helper has had its start and its removal
    // has taken effect.
    engine.step(1.0f / 60);
    EXPECT_TRUE(first.keptAlive());
    EXPECT_NE(first.GetComponent<VelaSDK::Helper>(), nullptr);
    EXPECT_FALSE(second.removed());
    EXPECT_EQ(second.GetComponent<VelaSDK::Helper>(), nullptr);
}

// --- Global objects ---------------------------------------------------------------------------------

struct Counter final : VelaSDK::GlobalObject<Counter> {
    // Counted per instance: a fresh object reads 1, and an object initialised again on a later
    // Instance() call would read 2.
    int inits = 0;
    void Init() override { ++inits; }
};

TEST(GlobalObjects, CreatedOnFirstUseInitialisedOnceAndFreshAfterRelease) {
    // The registry outlives a single test, so it is emptied first; otherwise Instance() could
    // return a Counter made earlier.
    VelaSDK::GlobalObjectRegistry::Clear();
    Counter& first = Counter::Instance();
    EXPECT_EQ(&Counter::Instance(), &first);
    EXPECT_EQ(first.inits, 1);
    first.Active();
    first.Release();
    Counter& second = Counter::Instance();
    EXPECT_EQ(second.inits, 1);
    EXPECT_EQ(first.inits, 1);  // the registry still holds the released one
    // Clearing comes last because both references point at objects the registry holds, and neither
    // may be read afterwards.
    VelaSDK::GlobalObjectRegistry::Clear();
}

// --- Page buttons ---------------------------------------------------------------------------------------

struct PageTest : test::FacadeTest {
    struct Page {
        engine::ui::Button* button;
        engine::SceneObject* highlight;
    };
    // Builds one tab: a button object with its highlight as a child. The returned pointers do not
    // own anything; they are valid as long as the engine keeps the objects.
    Page page(int32_t index) {
        engine::SceneObject& o = engine.CreateObject("Page " + std::to_string(index));
        engine::SceneObject& highlight = engine.CreateObject("Selected", &o);
        auto& button = o.AddComponent<engine::ui::Button>();
        auto& tab = o.AddComponent<VelaSDK::BtnPage>();
        tab.Index = index;
        tab.ObjSelected = highlight.ref();
        return {&button, &highlight};
    }
    // One digit per page in list order, 1 for a lit highlight: with only the last two of four
    // pages lit the result is "0011".
    static std::string shown(const std::vector<Page>& pages) {
        std::string s;
        for (const Page& p : pages) s += p.highlight->activeSelf() ? '1' : '0';
        return s;
    }
};

TEST_F(PageTest, ClickingAPageButtonHighlightsOnlyTheButtonsOfItsIndex) {
    std::vector<Page> pages{page(0), page(1), page(2), page(2)};
    ASSERT_TRUE(pages[2].button->Click());
    EXPECT_EQ(shown(pages), "0011");  // two buttons of one index light together
    ASSERT_TRUE(pages[0].button->Click());
    EXPECT_EQ(shown(pages), "1000");
}

TEST_F(PageTest, OtherEventsAndParametersThatAreNoIndexAreIgnored) {
    std::vector<Page> pages{page(0), page(1)};
    auto& bus = VelaSDK::ClientEventBus::Instance();
    // Page 1 is selected first. Each dispatch below is aimed at page 0, so if one were accepted
    // the result would change from "01" to "10".
    bus.Dispatch(VelaSDK::ClientEventType::ShowPagePanel, {int32_t{1}});
    ASSERT_EQ(shown(pages), "01");
    bus.Dispatch(VelaSDK::ClientEventType::OpenBanner, {int32_t{0}});
    bus.Dispatch(VelaSDK::ClientEventType::ShowPagePanel, {});
    // The index must arrive as an int32_t: neither text nor a floating-point zero is converted.
    bus.Dispatch(VelaSDK::ClientEventType::ShowPagePanel, {std::string("0")});
    bus.Dispatch(VelaSDK::ClientEventType::ShowPagePanel, {0.0});
    EXPECT_EQ(shown(pages), "01");
}

TEST_F(PageTest, RemovedButtonsHaveLeftTheBus) {
    std::vector<Page> pages{page(0), page(1)};
    engine::SceneObject* gone = pages[1].button->object().ref().get();
    // From here on the pointers in pages[1] dangle, so the rest of the test touches pages[0]
    // alone.
    engine.DestroyImmediate(*gone);
    ASSERT_TRUE(pages[0].button->Click());  // reaches only the button still there
    EXPECT_TRUE(pages[0].highlight->activeSelf());
}

}  // namespace
