/*
 * Checks that a toast view activates its inactive child label with the toast's message, then hides
 * it: shown after 0.5 seconds, gone after 3 seconds (six steps of 0.5).
 */
#include "engine/ui/toast_view.h"

#include <gtest/gtest.h>

#include "engine/app_platform/toast.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"

TEST(ToastView, ShowsTheToastWhileItIsVisible) {
    engine::Engine e;
    auto& view = e.CreateObject("Toast");
    view.AddComponent<engine::ui::ToastView>();
    auto& label = e.CreateObject("Label", &view);
    auto& text = label.AddComponent<engine::ui::Text>();
    label.SetActive(false);
    engine::Toast::of(e).Show("请连接网络！");
    e.step(0.5f);
    EXPECT_TRUE(label.activeSelf());
    EXPECT_EQ(text.text, "请连接网络！");
    for (int i = 0; i < 5; ++i) e.step(0.5f);
    EXPECT_FALSE(label.activeSelf());
}
