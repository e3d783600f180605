#pragma once

#include <QMutex>
#include <QtGlobal>
#include <optional>
#include <sys/types.h>

namespace swivra {

// A child the runner started in a process group of its own (the group's id is the child's pid).
// The runner reaps it; `terminate()` may come from any thread, and the lock keeps it (and
// `kill()`) from signalling a pid that was already reaped and may belong to another process by
// now. While the child has exited but is not yet reaped, its pid, and so its group id, stays
// reserved: signals to the group then reach only what the child left running.
class ChildProcess
{
public:
    explicit ChildProcess(pid_t pid);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // Asks the child and whatever it started in its group to end (SIGTERM), unless it was reaped,
    // and makes `terminationNotice()` readable so that the runner can start counting the grace
    // period.
    void terminate();
    // Ends the child's group at once (SIGKILL), unless the child was reaped.
    void kill();
    // Whether terminate() was called.
    bool terminationRequested() const;
    // A descriptor that polls readable once terminate() has been called; -1 when the system gave
    // none (then terminationRequested() has to be asked now and then).
    int terminationNotice() const { return notice; }

    // Whether the child has exited; it is not reaped by asking.
    bool hasExited() const;
    // Once the child has exited (it is then reaped): its exit status, or the number of the signal
    // that killed it, or -1 when the status was lost (another part of the process reaped it).
    // Absent while the child runs.
    std::optional<qint32> tryReap();
    // Waits for the child to exit, reaps it, and answers as tryReap().
    qint32 reap();

    const pid_t pid;

private:
    void signalGroup(int signal);

    mutable QMutex lock;
    std::optional<qint32> exitCode;
    bool terminating = false;
    int notice = -1;
};

} // namespace swivra
