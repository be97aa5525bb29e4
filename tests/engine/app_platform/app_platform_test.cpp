/*
 * Checks the toast message and the application state that belong to one engine. The fixture
 * attaches a capturing log sink, so tests can compare the state a service reports with the line it
 * logs. Both services are fetched through of(engine), which must return the same object on
 * repeated calls, and a toast ages only as the test steps the engine.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/app_platform/application.h"
#include "engine/app_platform/toast.h"
#include "engine/core/engine.h"

namespace {

struct AppPlatformTest : ::testing::Test {
    AppPlatformTest() { engine.log().addSink(log); }
    engine::Engine engine;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

TEST_F(AppPlatformTest, ToastShowsForTwoSecondsOfRealTimeEvenWhenGameTimeIsFrozen) {
    auto& toast = engine::Toast::of(engine);
    EXPECT_EQ(&toast, &engine::Toast::of(engine));
    engine.setTimeScale(0.0f);
    toast.Show("hello");
    EXPECT_TRUE(toast.visible());
    EXPECT_EQ(toast.text(), "hello");
    EXPECT_FLOAT_EQ(toast.remaining(), 2.0f);
    EXPECT_TRUE(log->contains("Toast: hello", engine::LogLevel::Info));

    // Three steps of 0.5 s leave 2.0 - 1.5 = 0.5 s although the time scale is zero, so toasts
    // count unscaled time.
    for (int i = 0; i < 3; ++i) engine.step(0.5f);
    EXPECT_TRUE(toast.visible());
    EXPECT_FLOAT_EQ(toast.remaining(), 0.5f);
    engine.step(0.5f);
    EXPECT_FALSE(toast.visible());
    EXPECT_EQ(toast.text(), "");
    EXPECT_FLOAT_EQ(toast.remaining(), 0.0f);
}

TEST_F(AppPlatformTest, NewToastReplacesTheCurrentOneAndRestartsItsTime) {
    auto& toast = engine::Toast::of(engine);
    toast.Show("first");
    engine.step(1.5f);
    toast.Show("second");
    // 3.0 s have passed since the first toast, so only a restarted clock, with 0.5 s left, keeps
    // the second one visible.
    engine.step(1.5f);
    EXPECT_TRUE(toast.visible());
    EXPECT_EQ(toast.text(), "second");
    toast.Hide();
    EXPECT_FALSE(toast.visible());
}

TEST_F(AppPlatformTest, ApplicationReachabilityAndOfflineSwitch) {
    auto& app = engine::Application::of(engine);
    EXPECT_EQ(&app, &engine::Application::of(engine));
    EXPECT_EQ(app.internetReachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(app.internetReachable());
    app.setOffline(true);
    EXPECT_EQ(app.internetReachability(), engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(app.internetReachable());
    // A value set while offline takes effect at once, so the offline switch does not mask it.
    // Switching offline off then gives the local network, not the carrier value set here.
    app.setInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(app.internetReachable());
    app.setOffline(false);
    EXPECT_EQ(app.internetReachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);

    EXPECT_EQ(app.platform(), engine::RuntimePlatform::Desktop);
    app.setPlatform(engine::RuntimePlatform::Android);
    EXPECT_EQ(app.platform(), engine::RuntimePlatform::Android);
    EXPECT_STREQ(engine::toString(app.platform()), "android");
}

TEST_F(AppPlatformTest, QuitIsRequestedOnceAndAnnounced) {
    auto& app = engine::Application::of(engine);
    int raised = 0;
    (void)app.quitRequestedEvent.subscribe([&] { ++raised; });
    EXPECT_FALSE(app.quitRequested());
    app.Quit();
    // The repeated call must neither raise the event nor log a second time.
    app.Quit();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(log->count("Application: quit requested"), 1);
}

}  // namespace
