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
#include <type_traits>
#include <utility>

#include "engine/core/routine_pool.h"

namespace engine {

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
struct HaltIfStopped {};
}  // namespace detail

// A handle to a started routine; it outlives the routine (and the engine) safely.
class RoutineRef {
public:
    RoutineRef() = default;
    // True while the routine has neither ended nor been stopped.
    [[nodiscard]] bool running() const {
        auto pool = pool_.lock();
        return pool && pool->alive(id_);
    }
    // True for a handle that was never given a routine, or whose engine is gone.
    [[nodiscard]] bool empty() const { return pool_.expired(); }

private:
    friend class Scheduler;
    RoutineRef(std::weak_ptr<detail::RoutinePool> pool, detail::RoutineId id) : pool_(std::move(pool)), id_(id) {}

    std::weak_ptr<detail::RoutinePool> pool_;
    detail::RoutineId id_;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // One word, so that a routine's frame fits a cache line: the routine's slot for a
        // top-level routine (set when started), or the frame of the awaiting parent, tagged in
        // its low bit, for a nested one.
        std::uintptr_t link = 0;

        [[nodiscard]] Handle parent() const {
            return (link & 1) ? Handle::from_address(reinterpret_cast<void*>(link & ~std::uintptr_t{1})) : Handle{};
        }
        // The slot of the routine this frame belongs to, up through the nested routines.
        [[nodiscard]] detail::RoutineSlot* slot() const {
            const promise_type* p = this;
            while (p->link & 1) p = &p->parent().promise();
            return reinterpret_cast<detail::RoutineSlot*>(p->link);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto& p = h.promise();
                if (auto parent = p.parent()) return parent;  // back to the parent, at once
                if (auto* slot = p.slot()) slot->ended = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // A wait notes its kind (and length) in the routine's slot as it is made, and the
        // awaiter only where to resume: an empty awaiter keeps the coroutine frame small. The
        // scheduler files the routine in its wait list when the resume returns.
        struct WaitAwaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle h) const noexcept { h.promise().slot()->resume = h; }
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(NextFrame) { return note(detail::WaitKind::NextFrame, 0.0f); }
        WaitAwaiter await_transform(EndOfFrame) { return note(detail::WaitKind::EndOfFrame, 0.0f); }
        WaitAwaiter await_transform(Seconds s) { return note(detail::WaitKind::Seconds, s.seconds); }
        WaitAwaiter note(detail::WaitKind kind, float seconds) {
            detail::RoutineSlot* s = slot();
            s->wait = kind;
            if (kind == detail::WaitKind::Seconds) detail::RoutinePool::wakeAt(*s) = seconds;
            return {};
        }

        // Suspends for good a routine that was stopped while it ran (its frames then go); a live
        // one goes straight on.
        struct HaltAwaiter {
            bool stopped;
            bool await_ready() const noexcept { return !stopped; }
            void await_suspend(Handle) const noexcept {}
            void await_resume() const noexcept {}
        };
        HaltAwaiter await_transform(detail::HaltIfStopped) { return {slot()->ended}; }

        // Runs `child` as a nested routine; with `owned`, the awaiter keeps the child's frame.
        template <bool owned>
        struct NestedAwaiter;
        NestedAwaiter<false> await_transform(Routine&& nested);
        NestedAwaiter<false> await_transform(Routine& nested);
        // A condition wait is a nested routine that checks it once a frame, in its place in the
        // frame list: the frame and time waits stay free of stored conditions.
        NestedAwaiter<true> await_transform(WaitUntil w);
        NestedAwaiter<true> await_transform(RoutineRef r);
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
    [[nodiscard]] static Routine untilHolds(std::function<bool()> condition);
    Handle h_;
};

template <bool owned>
struct Routine::promise_type::NestedAwaiter {
    // The frame of a nested routine awaited as an expression is owned by that expression's
    // temporary; a condition's is owned here.
    std::conditional_t<owned, Routine, Handle> child;
    [[nodiscard]] Handle handle() const {
        if constexpr (owned)
            return child.h_;
        else
            return child;
    }
    bool await_ready() const noexcept { return !handle() || handle().done(); }
    std::coroutine_handle<> await_suspend(Handle parent) {
        handle().promise().link = reinterpret_cast<std::uintptr_t>(parent.address()) | 1;
        return handle();
    }
    void await_resume() const noexcept {}
};

inline Routine::promise_type::NestedAwaiter<false> Routine::promise_type::await_transform(Routine&& nested) {
    return {nested.h_};
}
inline Routine::promise_type::NestedAwaiter<false> Routine::promise_type::await_transform(Routine& nested) {
    return {nested.h_};
}
inline Routine::promise_type::NestedAwaiter<true> Routine::promise_type::await_transform(WaitUntil w) {
    return {untilHolds(std::move(w.condition))};
}
inline Routine::promise_type::NestedAwaiter<true> Routine::promise_type::await_transform(RoutineRef r) {
    return {untilHolds([r] { return !r.running(); })};
}
inline Routine Routine::untilHolds(std::function<bool()> condition) {
    do co_await NextFrame{};
    while (condition && !condition());
    co_await detail::HaltIfStopped{};  // a condition that stopped its own routine ends it here
}

}  // namespace engine
