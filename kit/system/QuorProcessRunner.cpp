#include "kit/system/QuorProcessRunner.h"

#include "kit/system/BoundedBuffer.h"
#include "kit/system/ChildProcess.h"
#include "kit/system/Utf8ChunkAssembler.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace swivra {

namespace {

class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd)
        : fd(fd)
    { }
    UniqueFd(UniqueFd &&other) noexcept
        : fd(std::exchange(other.fd, -1))
    { }
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        reset(std::exchange(other.fd, -1));
        return *this;
    }
    ~UniqueFd() { reset(); }

    int get() const { return fd; }
    bool isValid() const { return fd >= 0; }
    void reset(int replacement = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = replacement;
    }

private:
    int fd = -1;
};

struct Pipe
{
    UniqueFd readEnd;
    UniqueFd writeEnd;
};

// Keeps a descriptor clear of 0, 1 and 2, where the child's dup2 of its standard streams could
// overwrite it before it is used (possible when this process runs with a standard stream closed).
int clearOfStandardStreams(int fd)
{
    if (fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    ::close(fd);
    errno = error;
    return moved;
}

// Both ends close on exec, so runs on other threads never hand them to their children. Only the
// parent's read end is non-blocking: the child gets an ordinary blocking stream.
int makePipe(Pipe &pipe)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    pipe.readEnd = UniqueFd(clearOfStandardStreams(fds[0]));
    pipe.writeEnd = UniqueFd(clearOfStandardStreams(fds[1]));
    if (!pipe.readEnd.isValid() || !pipe.writeEnd.isValid())
        return errno;
    const int flags = ::fcntl(pipe.readEnd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(pipe.readEnd.get(), F_SETFL, flags | O_NONBLOCK) != 0)
        return errno;
    return 0;
}

// A NULL-terminated array of C strings that owns its strings.
class CStringList
{
public:
    void append(QByteArray value)
    {
        storage.push_back(std::move(value));
        // QByteArray keeps its data where it is when the vector moves the object.
        pointers.clear();
    }
    char *const *data()
    {
        pointers.clear();
        for (auto &value : storage)
            pointers.push_back(value.data());
        pointers.push_back(nullptr);
        return pointers.data();
    }

private:
    std::vector<QByteArray> storage;
    std::vector<char *> pointers;
};

struct SpawnSettings
{
    SpawnSettings()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSettings()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings &) = delete;
    SpawnSettings &operator=(const SpawnSettings &) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

// Reaps the child whatever way run() is left, so no zombie stays behind. Left early (an output
// handler threw), nobody waits for the tool's answer any more: it is killed, not asked, so that a
// tool that ignores SIGTERM cannot hold the caller.
struct ReapOnExit
{
    ~ReapOnExit()
    {
        if (!child->tryReap()) {
            child->kill();
            child->reap();
        }
    }
    std::shared_ptr<ChildProcess> child;
};

bool containsNul(const QString &text)
{
    return text.contains(QChar(u'\0'));
}

QuorProcessError launchFailure(const QString &executable, int code, const QString &detail = {})
{
    const QString message = qt_error_string(code);
    return QuorProcessError::launchFailed(
        executable, code, detail.isEmpty() ? message : message % u" (" % detail % u')');
}

// Why the request cannot be handed to the system as it stands: a NUL would silently cut an
// argument short, and a key with '=' would set a different variable than the one asked for.
std::optional<QString> invalidRequest(const QuorProcessRunner::Parameters &parameters)
{
    if (parameters.executable.isEmpty() || containsNul(parameters.executable))
        return QStringLiteral("executable path");
    for (const auto &argument : parameters.arguments) {
        if (containsNul(argument))
            return QStringLiteral("argument");
    }
    if (parameters.workingDirectory && containsNul(*parameters.workingDirectory))
        return QStringLiteral("working directory");
    if (parameters.environment) {
        for (auto it = parameters.environment->cbegin(); it != parameters.environment->cend(); ++it) {
            if (it.key().isEmpty() || it.key().contains(u'=') || containsNul(it.key()) || containsNul(it.value()))
                return u"environment entry '" % it.key() % u'\'';
        }
    }
    return std::nullopt;
}

CStringList environmentFor(const QHash<QString, QString> &overrides)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        environment.insert(it.key(), it.value());
    CStringList list;
    for (const QString &entry : environment.toStringList())
        list.append(entry.toLocal8Bit());
    return list;
}

// One output stream of the child as the parent reads it.
struct Stream
{
    UniqueFd fd;
    void (BoundedBuffer::*append)(QByteArrayView);
    Utf8ChunkAssembler text;

    // One read of at most `limit` bytes of what is available now: the number read, 0 when
    // nothing is available or the stream has ended (then `fd` is closed).
    qsizetype readOnce(std::vector<char> &scratch, qsizetype limit, BoundedBuffer &buffer,
        const QuorProcessRunner::OutputHandler &onOutput)
    {
        ssize_t count;
        do {
            count = ::read(fd.get(), scratch.data(), size_t(qMin<qsizetype>(limit, qsizetype(scratch.size()))));
        } while (count < 0 && errno == EINTR);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        if (count <= 0) {
            fd.reset();
            return 0;
        }
        const QByteArrayView chunk(scratch.data(), count);
        (buffer.*append)(chunk);
        if (onOutput) {
            if (const auto decoded = text.take(chunk))
                onOutput(*decoded);
        }
        return count;
    }

    // Reads what the pipe holds at this moment, without waiting for its end: a process the child
    // started may keep the pipe open (and writing) long after the child itself has exited.
    void drainAvailable(
        std::vector<char> &scratch, BoundedBuffer &buffer, const QuorProcessRunner::OutputHandler &onOutput)
    {
        int available = 0;
        if (!fd.isValid() || ::ioctl(fd.get(), FIONREAD, &available) != 0)
            return;
        qsizetype remaining = available;
        while (remaining > 0 && fd.isValid()) {
            const qsizetype count = readOnce(scratch, remaining, buffer, onOutput);
            if (count == 0)
                return;
            remaining -= count;
        }
    }
};

struct Launched
{
    std::shared_ptr<ChildProcess> child;
    UniqueFd out;
    UniqueFd err;
};

// Starts the tool with its standard streams on two new pipes and its input on the null device.
QuorResult<Launched, QuorProcessError> launch(
    const QuorProcessRunner::Parameters &parameters, const QString &executable)
{
    using Result = QuorResult<Launched, QuorProcessError>;
    if (parameters.workingDirectory) {
        const QFileInfo directory(*parameters.workingDirectory);
        if (!directory.isDir()) {
            return Result::failure(launchFailure(executable, directory.exists() ? ENOTDIR : ENOENT,
                u"working directory " % *parameters.workingDirectory));
        }
    }

    Pipe outPipe;
    Pipe errPipe;
    if (const int error = makePipe(outPipe); error != 0)
        return Result::failure(launchFailure(executable, error));
    if (const int error = makePipe(errPipe); error != 0)
        return Result::failure(launchFailure(executable, error));

    const QByteArray executablePath = QFile::encodeName(executable);
    CStringList argv;
    argv.append(executablePath);
    for (const auto &argument : parameters.arguments)
        argv.append(argument.toLocal8Bit());
    CStringList mergedEnvironment;
    if (parameters.environment)
        mergedEnvironment = environmentFor(*parameters.environment);
    const QByteArray workingDirectory
        = parameters.workingDirectory ? QFile::encodeName(*parameters.workingDirectory) : QByteArray();

    SpawnSettings spawn;
    posix_spawn_file_actions_adddup2(&spawn.actions, outPipe.writeEnd.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&spawn.actions, errPipe.writeEnd.get(), STDERR_FILENO);
    posix_spawn_file_actions_addopen(&spawn.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Descriptors other code opened without close-on-exec stay out of the tool as well.
    posix_spawn_file_actions_addclosefrom_np(&spawn.actions, STDERR_FILENO + 1);
    if (parameters.workingDirectory)
        posix_spawn_file_actions_addchdir_np(&spawn.actions, workingDirectory.constData());
    // A group of its own, so that cancelling reaches what the tool starts; default signal
    // dispositions and no blocked signals, whatever this thread has set (ignored signals would
    // otherwise stay ignored in the tool).
    sigset_t noSignals;
    sigset_t allSignals;
    sigemptyset(&noSignals);
    sigfillset(&allSignals);
    posix_spawnattr_setflags(&spawn.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&spawn.attributes, 0);
    posix_spawnattr_setsigmask(&spawn.attributes, &noSignals);
    posix_spawnattr_setsigdefault(&spawn.attributes, &allSignals);

    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, executablePath.constData(), &spawn.actions, &spawn.attributes, argv.data(),
        parameters.environment ? mergedEnvironment.data() : environ);
    if (spawnError != 0)
        return Result::failure(launchFailure(executable, spawnError));
    // The tool holds the write ends now; with ours closed, the pipes end when the tool's do.
    return Launched { std::make_shared<ChildProcess>(pid), std::move(outPipe.readEnd), std::move(errPipe.readEnd) };
}

// Milliseconds from now until `deadline`, rounded up so that a wake-up never comes early.
int millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
    return int(std::clamp<decltype(left)>(left, 0, std::numeric_limits<int>::max()));
}

// Reads both streams as their bytes arrive until the child exits, then what they still hold;
// answers the child's exit code. Once the child is asked to terminate, it has `grace` to exit
// before its whole group is killed; and when it does exit, whatever it left running in its group
// is killed with it, so a cancelled run leaves nothing behind.
qint32 collect(ChildProcess &child, std::array<Stream, 2> &streams, BoundedBuffer &buffer,
    const QuorProcessRunner::OutputHandler &onOutput, std::chrono::milliseconds grace)
{
    using Clock = std::chrono::steady_clock;
    std::vector<char> scratch(64 * 1024);
    // Exit is noticed through a process descriptor where the kernel has them, else by looking
    // again every 50 ms; either way, not by waiting for the pipes to end.
    const UniqueFd exitNotice(int(::syscall(SYS_pidfd_open, child.pid, 0)));
    const int terminationNotice = child.terminationNotice();
    constexpr int lookAgainMs = 50;

    std::optional<Clock::time_point> killAt;
    bool killed = false;
    std::optional<qint32> exitCode;
    while (!exitCode) {
        std::array<pollfd, 4> watched {};
        std::array<Stream *, 4> watchedStream {};
        nfds_t count = 0;
        for (auto &stream : streams) {
            if (stream.fd.isValid()) {
                watchedStream[count] = &stream;
                watched[count++] = { stream.fd.get(), POLLIN, 0 };
            }
        }
        const nfds_t exitSlot = count;
        if (exitNotice.isValid())
            watched[count++] = { exitNotice.get(), POLLIN, 0 };
        // Watched until the request is seen; the flag says the rest.
        if (!killAt && terminationNotice >= 0)
            watched[count++] = { terminationNotice, POLLIN, 0 };

        int timeout = -1;
        if (!exitNotice.isValid() || (!killAt && terminationNotice < 0))
            timeout = lookAgainMs;
        if (killAt && !killed) {
            const int untilKill = millisecondsUntil(*killAt);
            timeout = timeout < 0 ? untilKill : std::min(timeout, untilKill);
        }
        if (::poll(watched.data(), count, timeout) < 0) {
            if (errno == EINTR)
                continue;
            // Polling itself failed: stop reading (a tool blocked on a full pipe then gets
            // EPIPE) and wait for the exit.
            for (auto &stream : streams)
                stream.fd.reset();
            return child.reap();
        }
        for (nfds_t i = 0; i < exitSlot; ++i) {
            if (watched[i].revents != 0)
                watchedStream[i]->readOnce(scratch, qsizetype(scratch.size()), buffer, onOutput);
        }
        const bool terminating = child.terminationRequested();
        if (terminating && !killAt)
            killAt = Clock::now() + grace;
        const bool exited = exitNotice.isValid() ? watched[exitSlot].revents != 0 : child.hasExited();
        if (exited) {
            // The exited child still holds its group id until it is reaped, so this reaches only
            // what it left behind.
            if (terminating)
                child.kill();
            exitCode = child.tryReap();
        } else if (killAt && !killed && Clock::now() >= *killAt) {
            // Its exit follows and is noticed like any other.
            child.kill();
            killed = true;
        }
    }
    for (auto &stream : streams)
        stream.drainAvailable(scratch, buffer, onOutput);
    return *exitCode;
}

} // namespace

QuorResult<QuorProcessResult, QuorProcessError> QuorProcessRunner::run(const Parameters &parameters)
{
    using Result = QuorResult<QuorProcessResult, QuorProcessError>;
    if (parameters.cancellation && parameters.cancellation->isCancelled())
        return Result::failure(QuorProcessError::cancelled());
    if (const auto invalid = invalidRequest(parameters))
        return Result::failure(launchFailure(parameters.executable, EINVAL, *invalid));

    // Resolved here, not after the tool changes directory.
    const QString executable = QFileInfo(parameters.executable).absoluteFilePath();
    auto launched = launch(parameters, executable);
    if (!launched)
        return Result::failure(launched.error());

    const auto child = launched->child;
    const ReapOnExit reapOnExit { child };
    if (parameters.cancellation)
        parameters.cancellation->attach(child);

    BoundedBuffer buffer(parameters.captureFullStdout, tailLimit);
    std::array<Stream, 2> streams {
        Stream { std::move(launched.value().out), &BoundedBuffer::appendOut, {} },
        Stream { std::move(launched.value().err), &BoundedBuffer::appendErr, {} },
    };
    const qint32 exitCode = collect(*child, streams, buffer, parameters.onOutput, parameters.cancelGracePeriod);

    if (parameters.cancellation && parameters.cancellation->isCancelled())
        return Result::failure(QuorProcessError::cancelled());
    return QuorProcessResult { exitCode, buffer.out(), buffer.err() };
}

} // namespace swivra
