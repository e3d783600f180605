#pragma once

#include <chrono>

namespace swivra {

// Virtual time spent waiting on the simulated desktop by the work running on this thread.
//
// Work of a SimTimedExecutor runs inside a lane: the desktop adds every wait (an accessibility
// request that takes its time, or times out) to the lane instead of sleeping, and the executor
// delivers the work's results that much later on the scheduler's clock. Outside a lane the
// desktop adds the wait to its per-thread account (SimDesktop::accessibilityTimeOnThisThread).
namespace SimVirtualTime {

// The lane of the calling thread; null outside one.
std::chrono::milliseconds *currentLane();

// Makes `lane` the calling thread's lane while it lives (lanes nest; the previous one returns).
class LaneScope
{
public:
    explicit LaneScope(std::chrono::milliseconds *lane);
    ~LaneScope();
    LaneScope(const LaneScope &) = delete;
    LaneScope &operator=(const LaneScope &) = delete;

private:
    std::chrono::milliseconds *previous = nullptr;
};

} // namespace SimVirtualTime

} // namespace swivra
