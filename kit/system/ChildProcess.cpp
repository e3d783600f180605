#include "kit/system/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>

namespace swivra {

void ChildProcess::terminate()
{
    QMutexLocker locker(&lock);
    if (!exitCode)
        ::kill(-pid, SIGTERM);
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
