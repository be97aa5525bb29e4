// The iOS native bridge: the native manager and callback object, their lifetime, the callback
// object's reports and the test panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "facade_fixture.h"
#include "game/services/ios_panel.h"
#include "game/services/ios_quilo_callback.h"
#include "game/services/ios_sdk_manager.h"

namespace {

using VelaSDK::IosQuiloCallBack;
using VelaSDK::IOSSDKManager;

using IosBridgeTest = test::FacadeTest;

// The scene loaded here is empty, and the manager must have the same address before and after the
// load. A manager created anew would lose whatever the native side had been given.
TEST_F(IosBridgeTest, ManagerAndCallbackObjectAreMadeOnceAndOutliveSceneLoads) {
    engine.addSceneText("Next", R"({"objects": []})");
    IOSSDKManager& manager = IOSSDKManager::Instance(engine);
    EXPECT_EQ(&IOSSDKManager::Instance(engine), &manager);
    ASSERT_TRUE(engine.LoadSceneNow("Next"));
    EXPECT_EQ(&IOSSDKManager::Instance(engine), &manager);
    int callbacks = 0;
    engine.visitScene(true, [&](const engine::SceneObject& o) {
        callbacks += o.GetComponent<IosQuiloCallBack>() != nullptr;
        return true;
    });
    // Only the manager has been asked for up to this point, so finding one callback object shows
    // that making the manager makes it too. InitCallback below then returns that same object
    // instead of adding another.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(engine.Find("OSEvent")->GetComponent<IosQuiloCallBack>(), &IosQuiloCallBack::InitCallback(engine));

    // The fixed effects of this build.
    EXPECT_EQ(manager.GetKeyValueICloudStoreWithKey("k"), "");
    EXPECT_EQ(manager.GetResult(3), 0);
    EXPECT_FALSE(manager.GetSplashFlag() || manager.GetIntersFlag() || manager.GetBannerFlag() ||
                 manager.GetRewradVideoFlag() || manager.GetNativeFlag());
}

TEST_F(IosBridgeTest, LoginAndLogoutReportsStoreTheLogoValue) {
    IosQuiloCallBack& callback = IosQuiloCallBack::InitCallback(engine);
    struct Case {
        const char* op;
        const char* msg;
        const char* line;
        int32_t logo;  // -1: absent
        const char* hook;
    };
    // The order matters, because the stored value carries over from case to case: a failed login
    // leaves the key absent, a success stores 100, a later failure keeps that 100, logout stores 0
    // and the last success stores 100 again.
    const Case cases[] = {
        {"LogoInCallBack", "201", "回调登录失败", -1, "failed"},
        {"LogoInCallBack", "200", "回调登录成功", 100, "successful"},
        {"LogoInCallBack", "", "回调登录失败", 100, "failed"},
        {"LogoOutCallBack", "200", "回调登出", 0, nullptr},
        {"LogoInCallBack", "200", "回调登录成功", 100, nullptr},
    };
    std::vector<std::string> hooks;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.msg);
        if (c.hook) {
            callback.OnLoginSuccessful = [&] { hooks.push_back("successful"); };
            callback.OnLoginFailed = [&] { hooks.push_back("failed"); };
        } else {
            // Empty hooks must be tolerated: the report still logs its line and stores its value
            // when nobody listens.
            callback.OnLoginSuccessful = nullptr;
            callback.OnLoginFailed = nullptr;
        }
        hooks.clear();
        takeLog();
        // The operation is called by its text name, so this also covers its registration under
        // that name.
        ASSERT_TRUE(callback.CallOperation(c.op, c.msg));
        EXPECT_EQ(takeLog(), std::vector<std::string>{c.line});
        // HasKey is needed to tell an absent key from the 0 that logout stores.
        EXPECT_EQ(engine.prefs().HasKey("Logo") ? engine.prefs().GetInt("Logo") : -1, c.logo);
        EXPECT_EQ(hooks, c.hook ? std::vector<std::string>{c.hook} : std::vector<std::string>{});
    }
    // Holds because the last case left 100 stored; a table ending with the logout case would need
    // a different expectation here.
    EXPECT_TRUE(callback.IsLogin());
}

// ShowReward freezes time and leaves the reward pending. The iOS callback object then reports
// through the back-end's reward slot, so the payment and the return to normal speed both come from
// the facade's listener.
TEST_F(IosBridgeTest, VideoReportPaysThePendingRewardAndResumesTime) {
    int paid = 0;
    facade().ShowReward([&] { ++paid; });
    ASSERT_FLOAT_EQ(engine.timeScale(), 0.0f);
    IosQuiloCallBack& callback = IosQuiloCallBack::InitCallback(engine);
    takeLog();
    callback.ShowVideoCallBack("0");  // every video report counts as earned
    EXPECT_EQ(paid, 1);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.0f);
    EXPECT_EQ(takeLog(), std::vector<std::string>{"播放激励视频回调"});

    // With the slot emptied the report must still log its line and otherwise do nothing.
    sdk->OnRewardVideo = nullptr;
    callback.ShowVideoCallBack("1");
    EXPECT_EQ(takeLog(), std::vector<std::string>{"播放激励视频回调"});
}

TEST_F(IosBridgeTest, GameCentreReport) {
    IosQuiloCallBack& callback = IosQuiloCallBack::InitCallback(engine);
    // "0" is the failure text; both "1" and an empty message are logged as success. That is the
    // reverse of the login report, where an empty message fails.
    for (auto [msg, line] : {std::pair{"0", "失败"}, std::pair{"1", "成功"}, std::pair{"", "成功"}}) {
        takeLog();
        callback.GameCenterCallBack(msg);
        EXPECT_EQ(takeLog(), std::vector<std::string>{line}) << msg;
    }
}

TEST_F(IosBridgeTest, PanelButtonsCallTheIosOperationsAndBackHidesIt) {
    engine::SceneObject& o = engine.CreateObject("IOS Panel");
    auto& panel = o.AddComponent<VelaSDK::IOSPanel>();
    auto button = [&](const char* name) {
        engine::SceneObject& b = engine.CreateObject(name, &o);
        return b.AddComponent<engine::ui::Button>().ref<engine::ui::Button>();
    };
    panel.Btn_Back = button("Back");
    panel.Btn_CloudUpload = button("Upload");
    panel.Btn_Rate = button("Rate");  // the others left out by the designer
    // The panel connects its buttons during this step, so the fields have to be assigned before
    // it. Fields left unset are skipped.
    engine.step(1.0f / 60);

    ASSERT_TRUE(panel.Btn_CloudUpload->Click());
    EXPECT_NE(engine.Find("IOSSDKManager"), nullptr);
    ASSERT_TRUE(panel.Btn_Rate->Click());
    // Back is clicked last because it deactivates the panel's object, the parent of all three
    // buttons.
    ASSERT_TRUE(panel.Btn_Back->Click());
    EXPECT_FALSE(o.activeSelf());
    EXPECT_TRUE(sdk->calls.empty());
}

}  // namespace
