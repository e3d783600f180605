/*
 * Cancel and attach take the same lock, so the child is terminated whichever of the two calls
 * comes first.
 */
#include "kit/system/QuorProcessCancellation.h"

#include "kit/system/ChildProcess.h"

namespace swivra {

void QuorProcessCancellation::cancel()
{
    QMutexLocker locker(&lock);
    cancelled = true;
    // Null before attach or once the run has dropped the child; the flag alone then counts.
    if (const auto child = process.lock())
        child->terminate();
}

bool QuorProcessCancellation::isCancelled() const
{
    QMutexLocker locker(&lock);
    return cancelled;
}

void QuorProcessCancellation::attach(const std::shared_ptr<ChildProcess> &child)
{
    QMutexLocker locker(&lock);
    process = child;
    if (cancelled)
        child->terminate();
}

} // namespace swivra
