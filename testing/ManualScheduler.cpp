#include "testing/ManualScheduler.h"

#include <QtGlobal>
#include <algorithm>

namespace swivra {

using std::chrono::milliseconds;

namespace {
// A callback that keeps posting itself for the same moment would make a test hang; stopping it
// loudly is the better failure.
constexpr int maximumCallbacksPerRun = 1'000'000;
} // namespace

ManualScheduler::ManualScheduler(milliseconds startUptime)
    : now(startUptime.count())
{ }

Scheduler::TimerHandle ManualScheduler::postDelayed(milliseconds delay, Callback callback)
{
    return queue.add(uptime() + std::max(delay, milliseconds(0)), std::move(callback));
}

bool ManualScheduler::cancel(TimerHandle handle)
{
    return queue.remove(handle);
}

milliseconds ManualScheduler::uptime() const
{
    return milliseconds(now.load());
}

int ManualScheduler::advance(milliseconds span)
{
    return runUntil(uptime() + std::max(span, milliseconds(0)));
}

int ManualScheduler::runPending()
{
    return runUntil(uptime());
}

int ManualScheduler::runUntil(milliseconds target)
{
    int ran = 0;
    while (auto due = queue.takeDue(target)) {
        // The clock never runs backwards, also when a callback advanced it itself.
        now = std::max<qint64>(now.load(), due->dueAt.count());
        due->callback();
        if (++ran >= maximumCallbacksPerRun)
            qFatal("ManualScheduler: callbacks keep posting themselves for the same moment");
    }
    now = std::max<qint64>(now.load(), target.count());
    return ran;
}

} // namespace swivra
