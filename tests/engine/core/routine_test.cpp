/*
 * Checks the engine's coroutine routines: when a wait resumes, what ends a routine, and in which
 * order queued routines go on. A test builds an Engine, adds a component that holds coroutine
 * methods, starts them with StartRoutine and drives time by calling step by hand. Routines and
 * hooks append short labels to a log, so order and frame number can be compared in one list. The
 * RoutineRef that StartRoutine returns tells whether the routine still runs.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using engine::Engine;
using engine::Routine;

namespace {

constexpr float kDt = 0.1f;

// Logs Update and LateUpdate with the frame number, so a routine's own entry shows at which point
// of which frame it resumed: U1, next1, L1 means between the two hooks of frame 1.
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
        // The child is awaited directly and not passed to StartRoutine, so the parent stays
        // suspended until the child's body has ended.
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
    // Next-frame and timed waits resume between Update and LateUpdate, end-of-frame waits after
    // LateUpdate. The entry begin precedes U1 because the body runs up to its first wait before
    // the first step. A wait of 0 s still waits for its slot in frame 1. The 0.2 s wait ends in
    // frame 2, and 0.2f is exactly twice 0.1f, so rounding leaves no gap.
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
    // The routine step of frame 1 comes after Update, so a wait queued in Update could be picked
    // up in the same frame; it must be held over to frame 2.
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
    // 20 steps of 0.1 s are 2 s of unscaled time, far beyond the 0.05 s wait, so a wait that
    // counted unscaled time would have ended here. Back at scale 1, a single step of 0.1 s covers
    // it, in frame 21.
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
        // Removing the object ends the host's life, so h may not be used after that; the weak
        // reference then reads null, and the ticks are counted only while the host exists.
        auto weakHost = h.ref<Host>();
        e.step(kDt);
        c.act(e, h);
        e.step(kDt);
        e.step(kDt);
        EXPECT_EQ(ref.running(), c.keepsTicking);
        if (auto* alive = weakHost.get()) {
            const auto ticks = std::count(alive->log.begin(), alive->log.end(), "tick");
            // One tick comes from the step before act. The two steps after it add two more if the
            // routine lives on, giving 3; otherwise the count stays at 1.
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
    // The host logs L2 after the routine step, so child-done followed straight by parent-after
    // shows that the parent went on in the same step of frame 2, not a frame later.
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
    // 0 would mean the body was cut off at SetActive, 2 that the second wait resumed; 1 means it
    // ran on as far as that wait.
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
                // c runs to its first wait inside this call and so joins the next-frame list
                // before b, which gets there once it loops round.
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
    // In frame 1, a moves to the end-of-frame list and comes back to the next-frame list after c
    // and b. The list for frame 2 is therefore c, b, a, which gives C2, B2, A2.
    EXPECT_EQ(o.log, (std::vector<std::string>{"A1", "B1", "Ae1", "C2", "B2", "A2", "Ae2"}));
}

namespace {

// Counts the routine frames destroyed: a routine holds one across its waits.
struct FrameGuard {
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

struct Queued : engine::Component {
    std::vector<std::string> log;
    int destroyed = 0;
    // wait and name are taken by value: a coroutine keeps its parameters in its frame, whereas a
    // reference to a caller's temporary would dangle after the first suspension. The guard counts
    // up when the body ends or when the frame is destroyed in mid-wait.
    template <class Wait>
    Routine logAfter(Wait wait, std::string name) {
        FrameGuard guard{&destroyed};
        co_await wait;
        log.push_back(name);
    }
};

}  // namespace

// A routine that ends while it waits in a list is passed over there, its frame goes at once, and
// its handle stays ended when a new routine takes its place in the scheduler.
TEST(Routines, EndedWhileQueuedNeverResumesAndItsHandleStaysEnded) {
    struct Case {
        const char* name;
        std::function<Routine(Queued&)> start;
        std::function<void(Engine&, Queued&, const engine::RoutineRef&)> end;
    };
    const auto stop = [](Engine&, Queued& q, const engine::RoutineRef& r) { q.StopRoutine(r); };
    // Left alone, each of these waits would end within the two steps below: 0.05 s is shorter than
    // a step and the condition holds at once. An entry woke in the log would thus betray a routine
    // that was not ended.
    const std::vector<Case> cases = {
        {"next frame, stopped", [](Queued& q) { return q.logAfter(engine::NextFrame{}, "woke"); }, stop},
        {"seconds, stopped", [](Queued& q) { return q.logAfter(engine::Seconds{0.05f}, "woke"); }, stop},
        {"end of frame, stopped", [](Queued& q) { return q.logAfter(engine::EndOfFrame{}, "woke"); }, stop},
        {"condition, stopped", [](Queued& q) { return q.logAfter(engine::WaitUntil{[] { return true; }}, "woke"); },
         stop},
        {"next frame, object deactivated", [](Queued& q) { return q.logAfter(engine::NextFrame{}, "woke"); },
         [](Engine&, Queued& q, const engine::RoutineRef&) { q.object().SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto& q = e.CreateObject("Q").AddComponent<Queued>();
        const auto ended = q.StartRoutine(c.start(q));
        c.end(e, q, ended);
        EXPECT_FALSE(ended.running());
        EXPECT_EQ(q.destroyed, 1);
        // This is for the deactivation case: an inactive object would refuse the next routine.
        q.object().SetActive(true);
        const auto next = q.StartRoutine(q.logAfter(engine::NextFrame{}, "next"));
        EXPECT_FALSE(ended.running());
        q.StopRoutine(ended);  // a stale handle stops nothing
        EXPECT_TRUE(next.running());
        e.step(kDt);
        e.step(kDt);
        EXPECT_EQ(q.log, std::vector<std::string>{"next"});
        EXPECT_EQ(q.destroyed, 2);
    }
}

// One routine's resume destroys the objects of routines later in the same list: those never run
// again, and the rest go on in order.
TEST(Routines, ObjectsDestroyedMidFrameTakeTheirQueuedRoutinesWithThem) {
    struct Member : engine::Component {
        std::vector<std::string>* log = nullptr;
        std::vector<engine::SceneObject*> victims;
        Routine r(std::string name) {
            co_await engine::NextFrame{};
            log->push_back(name);
            // exchange empties the member and hands the loop its own list, so no pointer to a
            // destroyed object stays behind in victims.
            for (auto* v : std::exchange(victims, {})) engine().DestroyImmediate(*v);
            co_await engine::NextFrame{};
            log->push_back(name + "'");
        }
    };
    Engine e;
    std::vector<std::string> log;
    std::vector<Member*> m;
    for (int i = 0; i < 5; ++i) {
        m.push_back(&e.CreateObject("M" + std::to_string(i)).AddComponent<Member>());
        m.back()->log = &log;
    }
    m[1]->victims = {&m[2]->object(), &m[4]->object()};
    for (int i = 0; i < 5; ++i) m[i]->StartRoutine(m[i]->r(std::to_string(i)));
    e.step(kDt);
    e.step(kDt);
    // Routine 1 destroys objects 2 and 4 while both are still queued for frame 1, so just 3
    // follows it; in frame 2 the three survivors log their second entry.
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "3", "0'", "1'", "3'"}));
    EXPECT_EQ(e.scheduler().pendingRoutines(), 0u);
}

// Starting many routines from inside a running one grows the scheduler's storage under it; every
// one resumes in the order it was started, and the starter goes on where it was.
TEST(Routines, ThousandsStartedFromInsideARoutineInOneFrame) {
    struct Spawner : engine::Component {
        std::vector<int> order;
        bool starterWent = false;
        Routine child(int i) {
            co_await engine::NextFrame{};
            order.push_back(i);
            // The children wake in frame 2 at 0.2 s, so this wait is due at 0.35 s: frame 3 at 0.3
            // s is too early and frame 4 at 0.4 s resumes them. With equal due times they keep the
            // order in which they began to wait.
            co_await engine::Seconds{0.15f};
            order.push_back(-i);
        }
        Routine starter() {
            co_await engine::NextFrame{};
            for (int i = 1; i <= 5000; ++i) StartRoutine(child(i));
            co_await engine::NextFrame{};
            starterWent = true;
        }
    };
    Engine e;
    auto& s = e.CreateObject("S").AddComponent<Spawner>();
    s.StartRoutine(s.starter());
    e.step(kDt);  // the starter starts them
    EXPECT_TRUE(s.order.empty());
    e.step(kDt);  // they wake, in order, before the starter that came after them
    EXPECT_TRUE(s.starterWent);
    ASSERT_EQ(s.order.size(), 5000u);
    EXPECT_TRUE(std::is_sorted(s.order.begin(), s.order.end()));
    e.step(kDt);
    e.step(kDt);
    ASSERT_EQ(s.order.size(), 10000u);
    EXPECT_EQ(s.order[5000], -1);
    EXPECT_EQ(s.order.back(), -5000);
    EXPECT_EQ(e.scheduler().pendingRoutines(), 0u);
}

// A condition runs once a frame in its routine's place; it may stop its own routine or start
// others, and an empty one holds at the next frame.
TEST(Routines, ConditionsThatStopOrStartRoutines) {
    struct Cond : engine::Component {
        std::vector<std::string> log;
        engine::RoutineRef self;
        int checks = 0;
        Routine waitFor(std::function<bool()> condition) {
            co_await engine::WaitUntil{std::move(condition)};
            log.push_back("after" + std::to_string(engine().time().frameCount));
        }
        Routine note() {
            log.push_back("started");
            co_await engine::NextFrame{};
            log.push_back("note" + std::to_string(engine().time().frameCount));
        }
    };
    struct Case {
        const char* name;
        std::function<std::function<bool()>(Cond&)> condition;
        std::vector<std::string> expect;  // after three frames
    };
    // A condition is first run in frame 1, not when the routine starts: an extra check at the
    // start, or two checks a frame, would bring the count to 2 too early for after2. When a
    // condition stops its own routine, its true result no longer counts.
    const std::vector<Case> cases = {
        {"empty", [](Cond&) { return std::function<bool()>{}; }, {"after1"}},
        {"holds in frame 2", [](Cond& c) { return [&c] { return ++c.checks == 2; }; }, {"after2"}},
        {"stops its own routine",
         [](Cond& c) {
             return [&c] {
                 c.StopRoutine(c.self);
                 return true;
             };
         },
         {}},
        {"starts a routine, then holds",
         [](Cond& c) {
             return [&c] {
                 // In frame 1 this starts note, which joins the next-frame list ahead of the
                 // waiter, and checks becomes 1, so the condition is false. In frame 2 note2 is
                 // logged first, then checks becomes 2 and after2 follows.
                 if (c.checks++ == 0) c.StartRoutine(c.note());
                 return c.checks == 2;
             };
         },
         {"started", "note2", "after2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto& cond = e.CreateObject("C").AddComponent<Cond>();
        // self is set after StartRoutine returns; the condition that stops its routine through it
        // relies on not being run before the first step.
        cond.self = cond.StartRoutine(cond.waitFor(c.condition(cond)));
        for (int i = 0; i < 3; ++i) e.step(kDt);
        EXPECT_EQ(cond.log, c.expect);
        EXPECT_FALSE(cond.self.running());
    }
}

// The engine's end destroys the frames of the routines still waiting; handles then read empty.
TEST(Routines, HandlesOutliveTheEngineThatDestroysTheWaitingFrames) {
    struct Sleeper : engine::Component {
        // destroyed is a reference, so the guard writes to the test's own variable. That variable
        // is declared outside the engine's block because the write comes while the engine is being
        // destroyed.
        Routine sleep(int& destroyed) {
            FrameGuard guard{&destroyed};
            co_await engine::Seconds{100.0f};
        }
    };
    engine::RoutineRef ref;
    int destroyed = 0;
    {
        Engine e;
        auto& s = e.CreateObject("S").AddComponent<Sleeper>();
        ref = s.StartRoutine(s.sleep(destroyed));
        e.step(kDt);
        EXPECT_TRUE(ref.running());
        EXPECT_FALSE(ref.empty());
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(ref.running());
    EXPECT_TRUE(ref.empty());
}
