#pragma once

#include "core/async/Executor.h"

#include <QMutex>
#include <deque>

namespace swivra {

// The executor of tests: work waits in a queue until the test runs it with `runOne` or `drain`,
// so a test decides exactly when background work happens. By default the work runs on the
// test's own thread; `Threading::workerThread` runs each piece on a fresh thread (the test still
// waits for it) for tests that must prove work stays off the main thread.
class DrainableExecutor final : public Executor
{
public:
    enum class Threading { testThread, workerThread };

    explicit DrainableExecutor(Scheduler &scheduler, Threading threading = Threading::testThread);

    void execute(std::function<void()> work) override;

    // Runs the oldest queued work; false when nothing was queued.
    bool runOne();
    // Runs queued work, including work queued meanwhile, until the queue is empty. Answers how
    // many pieces ran.
    int drain();
    int pendingCount() const;

private:
    Threading threading = Threading::testThread;
    mutable QMutex lock;
    std::deque<std::function<void()>> queued;
};

} // namespace swivra
