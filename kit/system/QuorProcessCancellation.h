#pragma once

#include <QMutex>
#include <memory>

namespace swivra {

class ChildProcess;

// Cancels a process run from any thread. Cancelled before the run starts, nothing is launched;
// cancelled during the run, the tool (and what it started) is asked to terminate, is killed when
// it has not exited within the run's grace period, and the run answers `cancelled` once it has
// exited. Cancelling is final and never waits.
class QuorProcessCancellation
{
public:
    QuorProcessCancellation() = default;
    QuorProcessCancellation(const QuorProcessCancellation &) = delete;
    QuorProcessCancellation &operator=(const QuorProcessCancellation &) = delete;

    void cancel();
    bool isCancelled() const;

private:
    friend class QuorProcessRunner;
    // Remembers the running child; terminates it at once when cancel() came first.
    void attach(const std::shared_ptr<ChildProcess> &child);

    mutable QMutex lock;
    bool cancelled = false;
    std::weak_ptr<ChildProcess> process;
};

} // namespace swivra
