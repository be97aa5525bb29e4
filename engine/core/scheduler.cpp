#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// Game time accumulates frame by frame; a wait that is due "now" must not slip a frame because
// of rounding in that sum.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<> h) {
    state->resume = h;
    state->wait = kind;
    if (until || state->until) state->until = std::move(until);
    state->scheduler->enqueue(state);  // stamps the frame and the current game time
    if (kind == detail::WaitKind::Seconds) state->wakeAt += seconds;
}

Scheduler::~Scheduler() {
    for (auto* list : {&waitingFrame_, &waitingEnd_}) {
        for (auto& s : *list) destroyFrame(*s);
        list->clear();
    }
}

void Scheduler::destroyFrame(detail::RoutineState& s) {
    if (s.top && !s.running) {
        auto h = std::exchange(s.top, {});
        h.destroy();
    }
}

RoutineRef Scheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    auto state = std::make_shared<detail::RoutineState>();
    state->scheduler = this;
    state->owner = &owner;
    state->self = state;
    auto h = routine.release();
    h.promise().state = state.get();
    state->top = h;
    state->resume = h;
    // Drop finished entries while we are here, so the list stays as long as the live routines.
    std::erase_if(owner.routines_, [](const auto& s) { return s->done || s->stopped; });
    owner.routines_.push_back(state);
    resume(state);
    return RoutineRef(state);
}

void Scheduler::enqueue(detail::RoutineState* raw) {
    raw->madeInFrame = time_.frameCount;
    raw->wakeAt = time_.time;
    // The frame loop holds the routine it is resuming and puts that pointer back itself: no lock,
    // no new reference, and the same place in the list as a push made here.
    if (raw == resuming_) {
        requeued_ = true;
        return;
    }
    auto state = raw->self.lock();
    if (!state) return;
    if (state->wait == detail::WaitKind::EndOfFrame)
        waitingEnd_.push_back(state);
    else
        waitingFrame_.push_back(state);
}

void Scheduler::resume(const std::shared_ptr<detail::RoutineState>& state) {
    if (state->stopped || state->done) return;
    state->wait = detail::WaitKind::None;
    state->running = true;
    state->resume.resume();
    state->running = false;
    if (state->done || state->stopped) {
        state->done = true;
        destroyFrame(*state);
    }
}

void Scheduler::stop(const RoutineRef& ref) {
    auto state = ref.state();
    if (!state || state->done || state->stopped) return;
    state->stopped = true;
    destroyFrame(*state);  // a running routine is destroyed when it next suspends
}

void Scheduler::stopAll(Component& owner) {
    auto list = std::move(owner.routines_);
    owner.routines_.clear();
    for (auto& s : list) {
        if (s->done || s->stopped) continue;
        s->stopped = true;
        destroyFrame(*s);
    }
}

void Scheduler::resumeFrameWaits() {
    if (waitingFrame_.empty()) return;
    // Swap with a spare list so both keep their capacity from frame to frame. Routines that are
    // not ready yet, and those that wait again as they run, go back in their original order.
    std::swap(spare_, waitingFrame_);
    for (auto& s : spare_) {
        if (s->stopped || s->done) continue;
        bool ready = s->madeInFrame < time_.frameCount;
        if (ready && s->wait == detail::WaitKind::Seconds) ready = time_.time + kTimeEpsilon >= s->wakeAt;
        if (ready && s->wait == detail::WaitKind::Until) ready = !s->until || s->until();
        if (!ready) {
            waitingFrame_.push_back(std::move(s));
            continue;
        }
        resuming_ = s.get();
        requeued_ = false;
        resume(s);
        resuming_ = nullptr;
        if (requeued_ && !s->done && !s->stopped)
            (s->wait == detail::WaitKind::EndOfFrame ? waitingEnd_ : waitingFrame_).push_back(std::move(s));
    }
    spare_.clear();
}

void Scheduler::resumeEndOfFrameWaits() {
    if (waitingEnd_.empty()) return;
    auto list = std::move(waitingEnd_);
    waitingEnd_.clear();
    std::vector<std::shared_ptr<detail::RoutineState>> keep;
    for (auto& s : list) {
        if (s->stopped || s->done) continue;
        if (s->madeInFrame <= time_.frameCount)
            resume(s);
        else
            keep.push_back(std::move(s));
    }
    keep.insert(keep.end(), std::make_move_iterator(waitingEnd_.begin()), std::make_move_iterator(waitingEnd_.end()));
    waitingEnd_ = std::move(keep);
}

void Scheduler::invoke(Component& owner, std::string_view op, float delay) {
    calls_.push_back(PendingCall{owner.weak_from_this(), &owner, std::string(op), time_.time + std::max(0.0f, delay),
                                 time_.frameCount, ++callOrder_});
}

bool Scheduler::isInvoking(const Component& owner, std::string_view op) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const PendingCall& c) { return c.key == &owner && c.op == op; });
}

bool Scheduler::isInvoking(const Component& owner) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const PendingCall& c) { return c.key == &owner; });
}

void Scheduler::cancelInvoke(const Component& owner, std::string_view op) {
    std::erase_if(calls_, [&](const PendingCall& c) { return c.key == &owner && c.op == op; });
}

void Scheduler::cancelInvoke(const Component& owner) {
    std::erase_if(calls_, [&](const PendingCall& c) { return c.key == &owner; });
}

void Scheduler::runDueCalls() {
    if (calls_.empty()) return;
    std::vector<PendingCall> due;
    std::erase_if(calls_, [&](PendingCall& c) {
        if (c.madeInFrame < time_.frameCount && time_.time + kTimeEpsilon >= c.dueAt) {
            due.push_back(std::move(c));
            return true;
        }
        return false;
    });
    std::stable_sort(due.begin(), due.end(), [](const PendingCall& a, const PendingCall& b) {
        return a.dueAt < b.dueAt || (a.dueAt == b.dueAt && a.order < b.order);
    });
    for (auto& c : due) {
        auto owner = c.owner.lock();
        if (!owner || owner->removed()) continue;
        owner->CallOperation(c.op);
    }
}

void Scheduler::forget(Component& owner) {
    stopAll(owner);
    cancelInvoke(owner);
}

}  // namespace engine
