#include "kit/system/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace swivra {

ChildProcess::ChildProcess(pid_t pid)
    : pid(pid)
    , notice(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{ }

ChildProcess::~ChildProcess()
{
    if (notice >= 0)
        ::close(notice);
}

void ChildProcess::signalGroup(int signal)
{
    if (!exitCode)
        ::kill(-pid, signal);
}

void ChildProcess::terminate()
{
    QMutexLocker locker(&lock);
    signalGroup(SIGTERM);
    if (!terminating && notice >= 0) {
        const eventfd_t one = 1;
        while (::write(notice, &one, sizeof one) < 0 && errno == EINTR) { }
    }
    terminating = true;
}

void ChildProcess::kill()
{
    QMutexLocker locker(&lock);
    signalGroup(SIGKILL);
}

bool ChildProcess::terminationRequested() const
{
    QMutexLocker locker(&lock);
    return terminating;
}

bool ChildProcess::hasExited() const
{
    QMutexLocker locker(&lock);
    if (exitCode)
        return true;
    siginfo_t info {};
    int result;
    do {
        result = ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (result < 0 && errno == EINTR);
    // An error means the child is gone from this process's view (reaped elsewhere).
    return result < 0 || info.si_pid == pid;
}

std::optional<qint32> ChildProcess::tryReap()
{
    QMutexLocker locker(&lock);
    if (exitCode)
        return exitCode;
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0)
        return std::nullopt;
    if (result != pid)
        exitCode = -1;
    else if (WIFEXITED(status))
        exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        exitCode = WTERMSIG(status);
    else
        exitCode = -1;
    return exitCode;
}

qint32 ChildProcess::reap()
{
    // Waits without reaping and without the lock: a terminate() meanwhile signals a zombie at
    // worst, never a stranger, because the pid stays reserved until tryReap() collects it.
    siginfo_t info {};
    while (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) { }
    return tryReap().value_or(-1);
}

} // namespace swivra
