/*
 * Wraps a Scheduler so that work posted from inside a virtual-time lane is shifted by the lane's
 * time. Cancelling passes straight through to the wrapped scheduler.
 */
#include "backends/sim/SimLaneScheduler.h"

#include "backends/sim/SimVirtualTime.h"

#include <algorithm>

namespace swivra {

using std::chrono::milliseconds;

namespace {
// Outside any lane this returns zero, so the wrapper adds nothing.
milliseconds laneTime()
{
    const milliseconds *lane = SimVirtualTime::currentLane();
    return lane ? *lane : milliseconds(0);
}
} // namespace

SimLaneScheduler::SimLaneScheduler(Scheduler &target)
    : target(target)
{ }

Scheduler::TimerHandle SimLaneScheduler::postDelayed(milliseconds delay, Callback callback)
{
    // A negative delay is clamped to zero before the lane offset is added. In a lane at 200 ms, a
    // delay of -5 ms is posted at 200 ms and a delay of 30 ms at 230 ms.
    return target.postDelayed(std::max(delay, milliseconds(0)) + laneTime(), std::move(callback));
}

bool SimLaneScheduler::cancel(TimerHandle handle)
{
    return target.cancel(handle);
}

milliseconds SimLaneScheduler::uptime() const
{
    return target.uptime() + laneTime();
}

} // namespace swivra
