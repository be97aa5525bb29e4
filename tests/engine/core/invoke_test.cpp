/*
 * Checks calls that a component schedules by operation name with a delay in game time. Caller
 * notes the frame in which each operation ran, so the tests can compare order and timing. The
 * operations must be registered with the engine's type registry before Invoke can find them by
 * name. Stepping the engine is what makes pending calls run.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

using engine::Engine;

namespace {

struct Caller : engine::Component {
    std::vector<std::pair<std::string, int64_t>> calls;
    void Ping() { calls.emplace_back("Ping", engine().time().frameCount); }
    void Pong() { calls.emplace_back("Pong", engine().time().frameCount); }
};

void registerCaller(engine::TypeRegistry& types) {
    types.add<Caller>("TestCaller").op("Ping", &Caller::Ping).op("Pong", &Caller::Pong);
}

constexpr float kDt = 0.1f;

}  // namespace

TEST(ScheduledCalls, SeveralPendingRunInDueOrderAndAreQueryable) {
    Engine e;
    registerCaller(e.types());
    auto& c = e.CreateObject("C").AddComponent<Caller>();
    c.Invoke("Ping", 0.3f);
    c.Invoke("Ping", 0.1f);
    c.Invoke("Pong", 0.2f);
    EXPECT_TRUE(c.IsInvoking("Ping"));
    EXPECT_TRUE(c.IsInvoking());
    EXPECT_FALSE(c.IsInvoking("Nothing"));
    for (int i = 0; i < 4; ++i) e.step(kDt);
    using P = std::pair<std::string, int64_t>;
    // Steps of 0.1 s turn the delays into frames 1, 2 and 3. The two pending Pings are kept apart,
    // and neither replaces the other.
    EXPECT_EQ(c.calls, (std::vector<P>{{"Ping", 1}, {"Pong", 2}, {"Ping", 3}}));
    EXPECT_FALSE(c.IsInvoking());
}

TEST(ScheduledCalls, ZeroDelayRunsInTheFollowingFrame) {
    Engine e;
    registerCaller(e.types());
    auto& c = e.CreateObject("C").AddComponent<Caller>();
    e.step(kDt);
    c.Invoke("Ping", 0.0f);
    EXPECT_TRUE(c.calls.empty());
    // A zero delay does not run inside Invoke itself; the call waits for the next step, which is
    // frame 2.
    e.step(kDt);
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_EQ(c.calls[0].second, 2);
}

TEST(ScheduledCalls, CancelRunWhileDisabledAndEndWithTheObject) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Caller&)> act;
        size_t calls;
    };
    // The last value is the number of calls expected after 0.5 s, with both operations due at 0.25
    // s. Cancelling Ping by name leaves only Pong, hence 1.
    const std::vector<Case> cases = {
        {"cancel by name", [](Engine&, Caller& c) { c.CancelInvoke("Ping"); }, 1},
        {"cancel all", [](Engine&, Caller& c) { c.CancelInvoke(); }, 0},
        {"disabled still runs", [](Engine&, Caller& c) { c.setEnabled(false); }, 2},
        {"removed object ends them", [](Engine& e, Caller& c) { e.Destroy(c.object()); }, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Engine e;
        registerCaller(e.types());
        auto& c = e.CreateObject("C").AddComponent<Caller>();
        // Destroying the object ends the component, so c must not be used afterwards; this handle
        // turns empty instead.
        auto weak = c.ref<Caller>();
        c.Invoke("Ping", 0.25f);
        c.Invoke("Pong", 0.25f);
        tc.act(e, c);
        for (int i = 0; i < 5; ++i) e.step(kDt);
        if (auto* alive = weak.get())
            EXPECT_EQ(alive->calls.size(), tc.calls);
        else
            EXPECT_EQ(tc.calls, 0u);
    }
}

TEST(ScheduledCalls, UnknownOperationIsALoggedError) {
    Engine e;
    registerCaller(e.types());
    auto sink = std::make_shared<engine::CaptureSink>();
    e.log().addSink(sink);
    auto& c = e.CreateObject("C").AddComponent<Caller>();
    c.Invoke("Missing", 0.1f);
    // The unknown name is refused when Invoke is called, so nothing is left pending.
    EXPECT_FALSE(c.IsInvoking("Missing"));
    EXPECT_TRUE(sink->contains("Invoke: TestCaller has no operation 'Missing'", engine::LogLevel::Error));
}

TEST(ScheduledCalls, StandStillAtTimeScaleZero) {
    Engine e;
    registerCaller(e.types());
    auto& c = e.CreateObject("C").AddComponent<Caller>();
    c.Invoke("Ping", 0.1f);
    e.setTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) e.step(kDt);
    EXPECT_TRUE(c.calls.empty());
    e.setTimeScale(1.0f);
    // The frozen steps did not count towards the delay, and one normal step of 0.1 s completes it.
    e.step(kDt);
    EXPECT_EQ(c.calls.size(), 1u);
}
