#pragma once

#include "core/async/Scheduler.h"

namespace swivra {

// A scheduler seen from inside a lane of virtual time (SimVirtualTime): what work in a lane posts
// falls due that much later than it would outside, and its clock reads the lane's own time.
// Outside a lane it is the scheduler it wraps.
class SimLaneScheduler final : public Scheduler
{
public:
    explicit SimLaneScheduler(Scheduler &target);

    TimerHandle postDelayed(std::chrono::milliseconds delay, Callback callback) override;
    bool cancel(TimerHandle handle) override;
    std::chrono::milliseconds uptime() const override;

private:
    Scheduler &target;
};

} // namespace swivra
