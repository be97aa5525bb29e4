#pragma once
// Runs timed routines and scheduled calls by name for one engine, on game time.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
struct Time;

class Scheduler {
public:
    explicit Scheduler(const Time& time);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Routines.
    RoutineRef start(Component& owner, Routine routine);
    void stop(const RoutineRef& routine);
    void stopAll(Component& owner);
    [[nodiscard]] size_t pendingRoutines() const { return waitingFrame_.size() + waitingEnd_.size(); }

    // Frame step 5: routines waiting for the next frame, for seconds or for a condition.
    void resumeFrameWaits();
    // Frame step 9: routines waiting for the end of the frame.
    void resumeEndOfFrameWaits();

    // Scheduled calls by name.
    void invoke(Component& owner, std::string_view op, float delay);
    [[nodiscard]] bool isInvoking(const Component& owner, std::string_view op) const;
    [[nodiscard]] bool isInvoking(const Component& owner) const;
    void cancelInvoke(const Component& owner, std::string_view op);
    void cancelInvoke(const Component& owner);
    // Frame step 6.
    void runDueCalls();

    // Called when a component's object is removed: its routines and calls end.
    void forget(Component& owner);

private:
    struct PendingCall {
        std::weak_ptr<Component> owner;
        const Component* key;
        std::string op;
        double dueAt;
        int64_t madeInFrame;
        uint64_t order;
    };

    void run(detail::RoutineSlot& slot, detail::RoutineId id);
    void stop(detail::RoutineId id);

    const Time& time_;
    std::shared_ptr<detail::RoutinePool> pool_;    // shared with the handles, which read it weakly
    std::vector<detail::RoutineId> waitingFrame_;  // next frame and seconds, in the order they waited
    std::vector<detail::RoutineId> waitingEnd_;    // end of frame
    std::vector<detail::RoutineId> spare_;         // the list a frame loop walks, kept for its capacity
    // The routines filed in waitingFrame_ in frame filedInFrame_ start at filedFrom_: the frame
    // loop of that frame passes them over, for the next.
    int64_t filedInFrame_ = -1;
    size_t filedFrom_ = 0;
    std::vector<PendingCall> calls_;
    uint64_t callOrder_ = 0;
};

}  // namespace engine
