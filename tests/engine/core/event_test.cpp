/*
 * Checks subscribing, raising and unsubscribing on events, above all when handlers change the list
 * while it is being raised.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

TEST(Events, HandlersRunInSubscriptionOrderOverTheListAsRaised) {
    engine::Event<int> ev;
    std::vector<std::string> out;
    // Declared ahead of the handlers, which capture them by reference and use the values current
    // when the event is raised.
    engine::EventToken second = 0, late = 0;
    (void)ev.subscribe([&](int v) {
        out.push_back("a" + std::to_string(v));
        // Changing the list inside a handler affects the next raise, not this one.
        ev.unsubscribe(second);
        late = ev.subscribe([&](int w) { out.push_back("late" + std::to_string(w)); });
    });
    second = ev.subscribe([&](int v) { out.push_back("b" + std::to_string(v)); });
    ev.raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1"}));
    out.clear();
    ev.unsubscribe(late);
    ev.raise(2);
    EXPECT_EQ(out[0], "a2");
    EXPECT_EQ(std::count(out.begin(), out.end(), "b2"), 0);
}

TEST(Events, EmptyEventAndUnknownTokens) {
    engine::Event<> ev;
    ev.raise();  // nothing happens
    EXPECT_FALSE(ev.unsubscribe(42));
    int n = 0;
    auto t = ev.subscribe([&] { ++n; });
    auto self = engine::EventToken{};
    // The handler reads self only when raised, after this assignment. It removes itself in the
    // first raise, so one subscription remains after two.
    self = ev.subscribe([&] { ev.unsubscribe(self); });
    ev.raise();
    ev.raise();
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ev.count(), 1u);
    EXPECT_TRUE(ev.unsubscribe(t));
    EXPECT_TRUE(ev.empty());
}
