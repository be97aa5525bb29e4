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

Scheduler::Scheduler(const Time& time) : time_(time), pool_(std::make_shared<detail::RoutinePool>()) {}

Scheduler::~Scheduler() {
    // Nothing runs now; the frames of every live routine go. A destructor in a frame may start
    // another routine, which this loop then meets too.
    for (uint32_t i = 0; i < pool_->size(); ++i)
        if (!pool_->slot(i).ended) pool_->release(i);
}

// The one place routines run: each resume returns at a wait or at the end. Inline in the frame
// loops, which hold the slot already.
[[gnu::always_inline]] inline void Scheduler::run(detail::RoutineSlot& s, detail::RoutineId id) {
    s.wait = detail::WaitKind::None;
    s.running = true;
    s.resume.resume();
    s.running = false;
    if (s.ended) return pool_->release(id.index);
    // It suspended in a wait, which noted its kind: file it. Routines it started were filed as
    // they suspended, so they come before it.
    if (s.wait == detail::WaitKind::EndOfFrame) return waitingEnd_.push_back(id);
    if (s.wait == detail::WaitKind::Seconds) detail::RoutinePool::wakeAt(s) += time_.time;
    if (filedInFrame_ != time_.frameCount) {
        filedInFrame_ = time_.frameCount;
        filedFrom_ = waitingFrame_.size();
    }
    waitingFrame_.push_back(id);
}

RoutineRef Scheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    auto h = routine.release();
    const uint32_t slot = pool_->add(h);
    h.promise().link = reinterpret_cast<std::uintptr_t>(&pool_->slot(slot));
    const detail::RoutineId id = pool_->id(slot);
    // Drop ended entries only when the list is full, and grow it when most are live, so starting
    // many routines on one component stays linear.
    auto& list = owner.routines_;
    if (list.size() == list.capacity()) {
        std::erase_if(list, [&](detail::RoutineId r) { return !pool_->alive(r); });
        if (list.size() * 2 > list.capacity()) list.reserve(list.capacity() * 2);
    }
    list.push_back(id);
    run(pool_->slot(slot), id);
    return RoutineRef(pool_, id);
}

void Scheduler::stop(detail::RoutineId id) {
    if (!pool_->alive(id)) return;
    detail::RoutineSlot& s = pool_->slot(id.index);
    s.ended = true;
    if (!s.running) pool_->release(id.index);  // a running routine is given back when it next suspends
}

void Scheduler::stop(const RoutineRef& ref) {
    if (ref.pool_.lock() == pool_) stop(ref.id_);
}

void Scheduler::stopAll(Component& owner) {
    auto list = std::move(owner.routines_);
    owner.routines_.clear();
    for (const auto id : list) stop(id);
}

void Scheduler::resumeFrameWaits() {
    if (waitingFrame_.empty()) return;
    // Swap with a spare list so both keep their capacity from frame to frame. Routines that are
    // not ready yet, and those that wait again as they run, go back in their original order.
    // Those filed earlier in this frame, at the end of the list, wait for the next one.
    std::swap(spare_, waitingFrame_);
    const int64_t frame = time_.frameCount;
    const size_t ready = filedInFrame_ == frame ? filedFrom_ : spare_.size();
    filedInFrame_ = frame;  // all that the fresh list gets is filed in this frame
    filedFrom_ = 0;
    const double now = time_.time + kTimeEpsilon;
    for (size_t i = 0; i < spare_.size(); ++i) {
        const detail::RoutineId id = spare_[i];
        detail::RoutineSlot& s = pool_->slot(id.index);
        if (s.generation != id.generation || s.ended) continue;  // stopped while waiting
        if (i < ready && (s.wait != detail::WaitKind::Seconds || now >= detail::RoutinePool::wakeAt(s)))
            run(s, id);
        else
            waitingFrame_.push_back(id);
    }
    spare_.clear();
}

void Scheduler::resumeEndOfFrameWaits() {
    if (waitingEnd_.empty()) return;
    // Every end-of-frame wait was made in this frame or before; those made while this runs are in
    // the fresh list and resume at the end of the next frame.
    std::swap(spare_, waitingEnd_);
    for (const detail::RoutineId id : spare_)
        if (pool_->alive(id)) run(pool_->slot(id.index), id);
    spare_.clear();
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
