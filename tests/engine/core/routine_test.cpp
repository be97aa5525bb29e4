#include <gtest/gtest.h>

#include "recorder.h"

using engine::Engine;
using engine::Routine;

namespace {

constexpr float kDt = 0.1f;

struct Host : engine::Component {
    std::vector<std::string> log;
    void Update() override { log.push_back("U" + std::to_string(engine().time().frameCount)); }
    void LateUpdate() override { log.push_back("L" + std::to_string(engine().time().frameCount)); }

    Routine waitNext() {
        log.push_back("begin");
        co_await engine::NextFrame{};
        log.push_back("next" + std::to_string(engine().time().frameCount));
    }
    Routine waitEnd() {
        co_await engine::EndOfFrame{};
        log.push_back("end" + std::to_string(engine().time().frameCount));
    }
    Routine waitSeconds(float s) {
        co_await engine::Seconds{s};
        log.push_back("sec" + std::to_string(engine().time().frameCount));
    }
    Routine ticker() {
        for (;;) {
            co_await engine::NextFrame{};
            log.push_back("tick");
        }
    }
    Routine child() {
        co_await engine::Seconds{0.2f};
        log.push_back("child-done");
    }
    Routine parent() {
        co_await child();
        log.push_back("parent-after");
    }
};

Host& makeHost(Engine& e) { return e.CreateObject("Host").AddComponent<Host>(); }

}  // namespace

TEST(Routines, WaitsResumeAtTheirFrameSteps) {
    struct Case {
        const char* name;
        std::function<Routine(Host&)> start;
        std::vector<std::string> expect;  // the host's log after two frames, started before frame 1
    };
    const std::vector<Case> cases = {
        {"next frame", [](Host& h) { return h.waitNext(); }, {"begin", "U1", "next1", "L1", "U2", "L2"}},
        {"end of frame", [](Host& h) { return h.waitEnd(); }, {"U1", "L1", "end1", "U2", "L2"}},
        {"zero seconds", [](Host& h) { return h.waitSeconds(0.0f); }, {"U1", "sec1", "L1", "U2", "L2"}},
        {"0.2 s at 0.1 s a frame", [](Host& h) { return h.waitSeconds(0.2f); }, {"U1", "L1", "U2", "sec2", "L2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        Host& h = makeHost(e);
        h.StartRoutine(c.start(h));
        e.step(kDt);
        e.step(kDt);
        EXPECT_EQ(h.log, c.expect);
    }
}

TEST(Routines, NextFrameWaitMadeDuringFrameResumesInTheFollowingFrame) {
    struct Late : engine::Component {
        std::vector<int64_t> resumed;
        bool started = false;
        Routine r() {
            co_await engine::NextFrame{};
            resumed.push_back(engine().time().frameCount);
        }
        void Update() override {
            if (!started) StartRoutine(r());
            started = true;
        }
    };
    Engine e;
    auto& l = e.CreateObject("L").AddComponent<Late>();
    e.step(kDt);  // started inside frame 1's Update
    EXPECT_TRUE(l.resumed.empty() || l.resumed[0] != 1);
    e.step(kDt);
    EXPECT_EQ(l.resumed, std::vector<int64_t>{2});
}

TEST(Routines, SecondsStandStillAtTimeScaleZeroButFrameWaitsGoOn) {
    Engine e;
    Host& h = makeHost(e);
    h.StartRoutine(h.waitSeconds(0.05f));
    h.StartRoutine(h.waitNext());
    e.setTimeScale(0.0f);
    for (int i = 0; i < 20; ++i) e.step(kDt);
    EXPECT_EQ(std::count(h.log.begin(), h.log.end(), "next1"), 1);
    EXPECT_TRUE(std::none_of(h.log.begin(), h.log.end(), [](auto& s) { return s.rfind("sec", 0) == 0; }));
    e.setTimeScale(1.0f);
    e.step(kDt);
    EXPECT_EQ(h.log.back(), "L21");
    EXPECT_NE(std::find(h.log.begin(), h.log.end(), "sec21"), h.log.end());
}

TEST(Routines, EndOnDeactivationAndRemovalButNotOnDisabling) {
    struct Case {
        const char* name;
        std::function<void(Engine&, Host&)> act;
        bool keepsTicking;
    };
    const std::vector<Case> cases = {
        {"disable component", [](Engine&, Host& h) { h.setEnabled(false); }, true},
        {"deactivate object", [](Engine&, Host& h) { h.object().SetActive(false); }, false},
        {"deactivate parent",
         [](Engine& e, Host& h) {
             auto& p = e.CreateObject("P");
             h.object().SetParent(&p);
             p.SetActive(false);
         },
         false},
        {"remove object", [](Engine& e, Host& h) { e.Destroy(h.object()); }, false},
        {"stop all", [](Engine&, Host& h) { h.StopAllRoutines(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        Host& h = makeHost(e);
        auto ref = h.StartRoutine(h.ticker());
        auto weakHost = h.ref<Host>();
        e.step(kDt);
        c.act(e, h);
        e.step(kDt);
        e.step(kDt);
        EXPECT_EQ(ref.running(), c.keepsTicking);
        if (auto* alive = weakHost.get()) {
            const auto ticks = std::count(alive->log.begin(), alive->log.end(), "tick");
            EXPECT_EQ(ticks, c.keepsTicking ? 3 : 1);
        }
    }
}

TEST(Routines, RoutineCannotStartOnInactiveObject) {
    Engine e;
    auto sink = std::make_shared<engine::CaptureSink>();
    e.log().addSink(sink);
    Host& h = makeHost(e);
    h.object().SetActive(false);
    auto ref = h.StartRoutine(h.ticker());
    EXPECT_FALSE(ref.running());
    EXPECT_EQ(sink->records().size(), 1u);
    EXPECT_EQ(sink->records()[0].level, engine::LogLevel::Error);
}

TEST(Routines, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Engine e;
    Host& h = makeHost(e);
    h.StartRoutine(h.parent());
    for (int i = 0; i < 3; ++i) e.step(kDt);
    const auto child = std::find(h.log.begin(), h.log.end(), "child-done");
    ASSERT_NE(child, h.log.end());
    EXPECT_EQ(*(child + 1), "parent-after");
}

TEST(Routines, WaitingForAStartedRoutine) {
    struct W : engine::Component {
        std::vector<std::string> log;
        Routine slow() {
            co_await engine::Seconds{0.3f};
            log.push_back("slow");
        }
        Routine waiter(engine::RoutineRef other) {
            co_await other;
            log.push_back("waited");
        }
    };
    Engine e;
    auto& w = e.CreateObject("W").AddComponent<W>();
    auto slow = w.StartRoutine(w.slow());
    w.StartRoutine(w.waiter(slow));
    for (int i = 0; i < 5; ++i) e.step(kDt);
    EXPECT_EQ(w.log, (std::vector<std::string>{"slow", "waited"}));
}

TEST(Routines, StoppingItselfWhileRunningIsSafe) {
    struct S : engine::Component {
        int after = 0;
        Routine r() {
            co_await engine::NextFrame{};
            object().SetActive(false);  // ends this very routine
            ++after;                    // runs on to the next wait, which never resumes
            co_await engine::NextFrame{};
            ++after;
        }
    };
    Engine e;
    auto& s = e.CreateObject("S").AddComponent<S>();
    auto ref = s.StartRoutine(s.r());
    for (int i = 0; i < 3; ++i) e.step(kDt);
    EXPECT_EQ(s.after, 1);
    EXPECT_FALSE(ref.running());
}

// Routines that wait again, switch wait kinds and start one another keep their order in the lists.
TEST(Routines, ResumeOrderAcrossRewaitsAndRoutinesStartedWhileRunning) {
    struct Order : engine::Component {
        std::vector<std::string> log;
        std::string at(const char* what) { return what + std::to_string(engine().time().frameCount); }
        Routine a() {
            for (;;) {
                co_await engine::NextFrame{};
                log.push_back(at("A"));
                co_await engine::EndOfFrame{};
                log.push_back(at("Ae"));
            }
        }
        Routine c() {
            co_await engine::NextFrame{};
            log.push_back(at("C"));
        }
        Routine b() {
            bool first = true;
            for (;;) {
                co_await engine::NextFrame{};
                log.push_back(at("B"));
                if (first) StartRoutine(c());
                first = false;
            }
        }
    };
    Engine e;
    auto& o = e.CreateObject("O").AddComponent<Order>();
    o.StartRoutine(o.a());
    o.StartRoutine(o.b());
    e.step(kDt);
    e.step(kDt);
    EXPECT_EQ(o.log, (std::vector<std::string>{"A1", "B1", "Ae1", "C2", "B2", "A2", "Ae2"}));
}
