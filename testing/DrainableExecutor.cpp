/*
 * Holds queued work under a mutex and runs it only when runOne or drain is called; the lock is
 * released before a piece runs, so work may queue more work, which drain then also runs.
 */
#include "testing/DrainableExecutor.h"

#include <QMutexLocker>
#include <thread>

namespace swivra {

DrainableExecutor::DrainableExecutor(Scheduler &scheduler, Threading threading)
    : Executor(scheduler)
    , threading(threading)
{ }

void DrainableExecutor::execute(std::function<void()> work)
{
    QMutexLocker locker(&lock);
    queued.push_back(std::move(work));
}

bool DrainableExecutor::runOne()
{
    std::function<void()> work;
    {
        QMutexLocker locker(&lock);
        if (queued.empty())
            return false;
        work = std::move(queued.front());
        queued.pop_front();
    }
    // The new thread is joined at once, so runOne returns only after the work has finished,
    // whichever thread it ran on.
    if (threading == Threading::workerThread) {
        std::thread worker(std::move(work));
        worker.join();
    } else {
        work();
    }
    return true;
}

int DrainableExecutor::drain()
{
    int ran = 0;
    while (runOne())
        ++ran;
    return ran;
}

int DrainableExecutor::pendingCount() const
{
    QMutexLocker locker(&lock);
    return int(queued.size());
}

} // namespace swivra
