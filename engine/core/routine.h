#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   engine::Routine Blink() {
//       for (int i = 0; i < 3; ++i) { show(i % 2 == 0); co_await engine::Seconds{0.1f}; }
//   }
//   StartRoutine(Blink());
//
// Starting a routine runs it at once up to its first wait. A NextFrame or Seconds wait resumes at
// the earliest in step 5 of the following frame (even Seconds{0}); an EndOfFrame wait resumes in
// step 9 of the frame it was made in. Seconds count game time. `co_await OtherRoutine()` runs a
// nested routine to its end; `co_await started` (a RoutineRef) waits until that routine has ended.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class Scheduler;

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
    float seconds = 0.0f;
};
// Resumes in step 5 of the first following frame in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
};

namespace detail {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, Until, EndOfFrame };

// One started routine chain (a top-level routine and the nested ones it is awaiting).
struct RoutineState {
    Scheduler* scheduler = nullptr;
    Component* owner = nullptr;
    std::coroutine_handle<> top;     // the top-level frame, destroyed when the routine ends or stops
    std::coroutine_handle<> resume;  // the innermost frame to resume at the next wake-up
    WaitKind wait = WaitKind::None;
    int64_t madeInFrame = 0;
    double wakeAt = 0.0;
    std::function<bool()> until;
    std::weak_ptr<RoutineState> self;
    bool running = false;
    bool done = false;
    bool stopped = false;
};

}  // namespace detail

class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    // True while the routine has neither ended nor been stopped.
    [[nodiscard]] bool running() const {
        auto s = state_.lock();
        return s && !s->done && !s->stopped;
    }
    [[nodiscard]] bool empty() const { return state_.expired(); }
    [[nodiscard]] std::shared_ptr<detail::RoutineState> state() const { return state_.lock(); }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the awaiting parent of a nested routine

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;  // back to the parent, at once
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct WaitAwaiter {
            detail::RoutineState* state;
            detail::WaitKind kind;
            double seconds;
            std::function<bool()> until;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> h);
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame) { return {state, detail::WaitKind::NextFrame, 0.0, {}}; }
        WaitAwaiter await_transform(EndOfFrame) { return {state, detail::WaitKind::EndOfFrame, 0.0, {}}; }
        WaitAwaiter await_transform(Seconds s) { return {state, detail::WaitKind::Seconds, s.seconds, {}}; }
        WaitAwaiter await_transform(WaitUntil w) {
            return {state, detail::WaitKind::Until, 0.0, std::move(w.condition)};
        }
        WaitAwaiter await_transform(RoutineRef r) {
            return {state, detail::WaitKind::Until, 0.0, [r] { return !r.running(); }};
        }

        struct NestedAwaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) {
                child.promise().state = parent.promise().state;
                child.promise().continuation = parent;
                return child;
            }
            void await_resume() const noexcept {}
        };
        // The nested routine's frame is owned by the awaiting expression's temporary.
        NestedAwaiter await_transform(Routine&& nested) { return {nested.h_}; }
        NestedAwaiter await_transform(Routine& nested) { return {nested.h_}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    // Hands the coroutine frame over to the scheduler.
    [[nodiscard]] Handle release() { return std::exchange(h_, {}); }
    [[nodiscard]] bool valid() const { return static_cast<bool>(h_); }

private:
    explicit Routine(Handle h) : h_(h) {}
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

}  // namespace engine
