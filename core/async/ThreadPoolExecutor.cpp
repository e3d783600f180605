/*
 * Backs Executor::execute with a QThreadPool whose thread count bounds concurrency.
 */
#include "core/async/ThreadPoolExecutor.h"

#include <algorithm>

namespace swivra {

ThreadPoolExecutor::ThreadPoolExecutor(Scheduler &scheduler, int maxConcurrency)
    : Executor(scheduler)
{
    // Counts below one are raised to one, e.g. 0 or -3 gives 1.
    pool.setMaxThreadCount(std::max(maxConcurrency, 1));
}

ThreadPoolExecutor::~ThreadPoolExecutor()
{
    // Queued and running work finishes before the pool goes away.
    pool.waitForDone();
}

void ThreadPoolExecutor::execute(std::function<void()> work)
{
    pool.start(std::move(work));
}

int ThreadPoolExecutor::maxConcurrency() const
{
    return pool.maxThreadCount();
}

bool ThreadPoolExecutor::waitForDone(int timeoutMs)
{
    return pool.waitForDone(timeoutMs);
}

} // namespace swivra
