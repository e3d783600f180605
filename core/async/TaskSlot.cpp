/*
 * Keeps at most one task per slot as an optional CancellationSource, plus the scheduler and handle
 * of a pending startAfter timer so that cancelling can also withdraw that timer.
 */
#include "core/async/TaskSlot.h"

#include "kit/foundation/QuorMainThread.h"

namespace swivra {

TaskSlot::~TaskSlot()
{
    // Cancelling here makes every continuation still in flight read a cancelled token, so none
    // reaches the destroyed owner.
    cancel();
}

CancellationToken TaskSlot::start()
{
    QUOR_ASSERT_MAIN_THREAD();
    cancel();
    current.emplace();
    return current->token();
}

void TaskSlot::cancel()
{
    QUOR_ASSERT_MAIN_THREAD();
    cancelTimer();
    if (current) {
        current->cancel();
        current.reset();
    }
}

void TaskSlot::finish(const CancellationToken &token)
{
    QUOR_ASSERT_MAIN_THREAD();
    if (isCurrent(token)) {
        current.reset();
        // Only forgets the timer fields: the task has ended, so nothing is left to withdraw.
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
    launch(
        [this, &scheduler, delay](const CancellationToken &, auto continuation) {
            // Recording the scheduler lets cancel and a later start withdraw this timer before it
            // fires.
            timerScheduler = &scheduler;
            timer = scheduler.postDelayed(delay, std::move(continuation));
        },
        [callback = std::move(callback)] { callback(); });
}

void TaskSlot::cancelTimer()
{
    if (timerScheduler && timer.isValid())
        timerScheduler->cancel(timer);
    timerScheduler = nullptr;
    timer = {};
}

} // namespace swivra
