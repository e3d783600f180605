#pragma once

#include "core/async/Executor.h"

#include <QThreadPool>

namespace swivra {

// Work on a bounded pool of threads: at most `maxConcurrency` pieces of work run at once, the
// rest wait in submission order. Destroying the executor waits for the work already started or
// queued to finish (their completions still go to the scheduler).
class ThreadPoolExecutor : public Executor
{
public:
    ThreadPoolExecutor(Scheduler &scheduler, int maxConcurrency);
    ~ThreadPoolExecutor() override;

    void execute(std::function<void()> work) override;

    int maxConcurrency() const;
    // Blocks until every queued piece of work has finished; false when `timeoutMs` passed first
    // (-1 waits without limit).
    bool waitForDone(int timeoutMs = -1);

private:
    QThreadPool pool;
};

} // namespace swivra
