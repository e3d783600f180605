#pragma once

#include <QMutex>
#include <QtGlobal>
#include <optional>
#include <sys/types.h>

namespace swivra {

// A child the runner started in a process group of its own (the group's id is the child's pid).
// The runner reaps it; `terminate()` may come from any thread, and the lock keeps it from
// signalling a pid that was already reaped and may belong to another process by now.
class ChildProcess
{
public:
    explicit ChildProcess(pid_t pid)
        : pid(pid)
    { }
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Asks the child and whatever it started in its group to end (SIGTERM), unless it was reaped.
    void terminate();

    // Once the child has exited (it is then reaped): its exit status, or the number of the signal
    // that killed it, or -1 when the status was lost (another part of the process reaped it).
    // Absent while the child runs.
    std::optional<qint32> tryReap();
    // Waits for the child to exit, reaps it, and answers as tryReap().
    qint32 reap();

    const pid_t pid;

private:
    mutable QMutex lock;
    std::optional<qint32> exitCode;
};

} // namespace swivra
