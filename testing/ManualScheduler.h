#pragma once

#include "core/async/Scheduler.h"
#include "core/async/TimerQueue.h"

#include <atomic>

namespace swivra {

// The scheduler of tests: its clock stands still until the test moves it, and callbacks run only
// inside `advance` and `runPending`, on the test's thread. Any thread may post (work finishing on
// a real executor thread lands here and waits for the test to run it).
class ManualScheduler final : public Scheduler
{
public:
    explicit ManualScheduler(std::chrono::milliseconds startUptime = std::chrono::milliseconds(0));

    TimerHandle postDelayed(std::chrono::milliseconds delay, Callback callback) override;
    bool cancel(TimerHandle handle) override;
    std::chrono::milliseconds uptime() const override;

    // Moves the clock forward by `span`, running every callback that falls due on the way in time
    // order, each with the clock standing at its due time; callbacks posted meanwhile that fall due
    // within the span run too. The clock ends at the old time plus `span`. Answers how many ran.
    int advance(std::chrono::milliseconds span);
    // Runs what is due now (zero-delay posts and anything overdue), including callbacks those post
    // for now, without moving the clock. Answers how many ran.
    int runPending();

    int pendingCount() const { return queue.size(); }
    // When the earliest pending callback falls due; absent when nothing is pending.
    std::optional<std::chrono::milliseconds> nextDueTime() const { return queue.earliestDue(); }

private:
    int runUntil(std::chrono::milliseconds target);

    TimerQueue queue;
    std::atomic<qint64> now { 0 };
};

} // namespace swivra
