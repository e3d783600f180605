#include "core/async/TaskSlot.h"

namespace swivra {

TaskSlot::~TaskSlot()
{
    cancel();
}

CancellationToken TaskSlot::start()
{
    cancel();
    current.emplace();
    return current->token();
}

void TaskSlot::cancel()
{
    cancelTimer();
    if (current) {
        current->cancel();
        current.reset();
    }
}

void TaskSlot::finish(const CancellationToken &token)
{
    if (isCurrent(token)) {
        current.reset();
        timerScheduler = nullptr;
        timer = {};
    }
}

bool TaskSlot::isRunning() const
{
    return current.has_value();
}

bool TaskSlot::isCurrent(const CancellationToken &token) const
{
    return current && current->token().belongsToSameTask(token);
}

void TaskSlot::startAfter(Scheduler &scheduler, std::chrono::milliseconds delay, Scheduler::Callback callback)
{
    const CancellationToken token = start();
    timerScheduler = &scheduler;
    timer = scheduler.postDelayed(delay, [this, token, callback = std::move(callback)] {
        if (token.isCancelled())
            return;
        finish(token);
        callback();
    });
}

void TaskSlot::cancelTimer()
{
    if (timerScheduler && timer.isValid())
        timerScheduler->cancel(timer);
    timerScheduler = nullptr;
    timer = {};
}

} // namespace swivra
