/*
 * Runs real /bin/sh children through QuorProcessRunner::run and checks its contract. It keeps a
 * 32768-byte tail of each stream unless all of stdout is asked for, and drains both pipes
 * together. It reports exit codes and deaths by signal as results, and calls onOutput with valid
 * text on the calling thread. Cancellation before or during a run ends the tool and the helpers it
 * started, with a group kill after cancelGracePeriod. The tests also cover launch failures with
 * their errno, environment merging, the working directory, and the descriptors and signal
 * dispositions the child starts with. Helpers that are grandchildren are watched through
 * pidfd_open and poll, and the fixture's TearDown checks that no direct child is left.
 */
#include "QtPrinters.h"
#include "kit/system/QuorProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace swivra;

namespace {

using RunResult = QuorResult<QuorProcessResult, QuorProcessError>;

QByteArray patterned(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 26) % 26);
    return bytes;
}

// Real /bin/sh children in a scratch folder; after every test no child of this process is left,
// reaped or not.
class ProcessRunnerFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        int status = 0;
        // errno is cleared first so a stale ECHILD cannot pass. waitpid returns 0 for a running
        // child and a pid for an unreaped one; only -1 with ECHILD means no child exists at all.
        errno = 0;
        EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << "a child was left behind";
        EXPECT_EQ(errno, ECHILD);
    }

    // `script` runs as `sh -c script sh arguments...`, so "$1" is the first argument.
    QuorProcessRunner::Parameters shell(const QString &script, const QStringList &arguments = {})
    {
        QuorProcessRunner::Parameters parameters;
        parameters.executable = QStringLiteral("/bin/sh");
        // The "sh" after the script becomes $0, which moves the caller's arguments to $1 onward.
        parameters.arguments = QStringList { QStringLiteral("-c"), script, QStringLiteral("sh") } + arguments;
        return parameters;
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = scratch.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT because the function returns a value; on failure the path is
        // still returned and the test goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Created per test and removed with the fixture, after TearDown has run.
    QTemporaryDir scratch;
};

TEST_F(ProcessRunnerFixture, KeepsTheLast32KiBOfEachStreamUnlessAllStdoutIsAsked)
{
    const QByteArray sent = patterned(100000);
    const QString file = writeFile(QStringLiteral("data"), sent);
    for (bool full : { false, true }) {
        SCOPED_TRACE(full ? "full stdout" : "tails");
        // The same file goes to both streams, so both tails can be compared with one sent array.
        auto parameters = shell(QStringLiteral("cat \"$1\"; cat \"$1\" >&2"), { file });
        parameters.captureFullStdout = full;
        const RunResult result = QuorProcessRunner::run(parameters);
        ASSERT_TRUE(result.hasValue()) << result.error().description().toStdString();
        EXPECT_EQ(result->exitCode, 0);
        // Without captureFullStdout, both streams keep the last 32768 bytes of the 100000 sent.
        EXPECT_EQ(result->stderrData, sent.right(32768));
        EXPECT_EQ(result->stdoutData, full ? sent : sent.right(32768));
    }
}

TEST_F(ProcessRunnerFixture, DrainsBothStreamsWhileTheyFillFarBeyondAPipe)
{
    // Alternating 64 KiB blocks: a runner that reads one stream to its end before the other
    // leaves the child blocked on the full pipe of the other one.
    const QByteArray block = patterned(65536);
    const QString file = writeFile(QStringLiteral("block"), block);
    // Sixteen rounds of one 64 KiB block on each stream: 1048576 bytes per stream, far more than a
    // pipe buffers.
    auto parameters
        = shell(QStringLiteral("i=0; while [ $i -lt 16 ]; do cat \"$1\"; cat \"$1\" >&2; i=$((i+1)); done"), { file });
    parameters.captureFullStdout = true;
    qsizetype reported = 0;
    // Counts QString units; the data is ASCII, so each unit is one byte.
    parameters.onOutput = [&](const QString &text) { reported += text.size(); };

    const RunResult result = QuorProcessRunner::run(parameters);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result->stdoutData.size(), 16 * 65536);
    EXPECT_EQ(result->stdoutData, block.repeated(16));
    EXPECT_EQ(result->stderrData, block.right(32768));
    // 2 × 16 × 65536 = 2097152. onOutput sees every byte of both streams, even though stderrData
    // keeps only its 32768-byte tail.
    EXPECT_EQ(reported, 2 * 16 * 65536);
}

TEST_F(ProcessRunnerFixture, ExitStatusIsAResultNotAnError)
{
    // A shell killed by a signal still yields a value; the signal number appears as exitCode.
    const std::pair<const char16_t *, qint32> cases[] = {
        { u"exit 0", 0 },
        { u"echo failing >&2; exit 1", 1 },
        { u"exit 255", 255 },
        { u"kill -KILL $$", SIGKILL },
    };
    for (const auto &[script, code] : cases) {
        SCOPED_TRACE(QString::fromUtf16(script).toStdString());
        const RunResult result = QuorProcessRunner::run(shell(QString::fromUtf16(script)));
        ASSERT_TRUE(result.hasValue());
        EXPECT_EQ(result->exitCode, code);
    }
    const RunResult failing = QuorProcessRunner::run(shell(QStringLiteral("echo failing >&2; exit 1")));
    EXPECT_EQ(failing->stderrString(), u"failing\n");
}

TEST_F(ProcessRunnerFixture, OnOutputGetsValidTextOnTheRunningThreadWhileBytesAreAllKept)
{
    // Stdout is valid UTF-8 for "café\n"; stderr is the two bytes 0xFF 0xFE, which are invalid.
    auto parameters = shell(QStringLiteral("printf 'caf\\303\\251\\n'; printf '\\377\\376' >&2"));
    QStringList reported;
    const auto runningThread = std::this_thread::get_id();
    bool onRunningThread = true;
    // onOutput gets only valid text, so the stderr bytes never reach it, yet stderrData keeps them
    // raw.
    parameters.onOutput = [&](const QString &text) {
        reported.append(text);
        // A single call from another thread clears the flag for good.
        onRunningThread = onRunningThread && std::this_thread::get_id() == runningThread;
    };
    const RunResult result = QuorProcessRunner::run(parameters);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(reported.join(QString()), u"café\n");
    EXPECT_TRUE(onRunningThread);
    EXPECT_EQ(result->stderrData, QByteArray("\xFF\xFE"));
    EXPECT_EQ(result->stderrString(), u"\uFFFD\uFFFD");
}

TEST_F(ProcessRunnerFixture, CancelledBeforeTheStartLaunchesNothing)
{
    const QString marker = scratch.filePath(QStringLiteral("marker"));
    auto parameters = shell(QStringLiteral("echo ran > \"$1\""), { marker });
    parameters.cancellation = std::make_shared<QuorProcessCancellation>();
    // Cancelled before run; the marker file stays absent only if the shell never started.
    parameters.cancellation->cancel();
    const RunResult result = QuorProcessRunner::run(parameters);
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().kind, QuorProcessError::Kind::cancelled);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(ProcessRunnerFixture, CancelledDuringTheRunTerminatesTheToolAndWhatItStarted)
{
    // The tool starts a helper, says which, and waits for it; cancelling must end both.
    auto parameters = shell(QStringLiteral("sleep 300 & echo \"$!\"; wait"));
    parameters.cancellation = std::make_shared<QuorProcessCancellation>();
    pid_t helper = 0;
    // cancel() is called from inside onOutput, on the thread running run().
    parameters.onOutput = [&](const QString &text) {
        helper = text.trimmed().toInt();
        parameters.cancellation->cancel();
    };
    const RunResult result = QuorProcessRunner::run(parameters);
    ASSERT_FALSE(result.hasValue());
    EXPECT_EQ(result.error().kind, QuorProcessError::Kind::cancelled);
    EXPECT_TRUE(parameters.cancellation->isCancelled());

    ASSERT_GT(helper, 0);
    // Waits for the helper's end (at once if it is gone already); it ends only if it was signalled.
    const int helperExit = int(::syscall(SYS_pidfd_open, helper, 0));
    if (helperExit >= 0) {
        pollfd watched { helperExit, POLLIN, 0 };
        EXPECT_EQ(::poll(&watched, 1, 60000), 1) << "the helper outlived the cancelled tool";
        ::close(helperExit);
    }
}

TEST_F(ProcessRunnerFixture, CancelledFromAnotherThreadAfterTheToolSpoke)
{
    // exec swaps the shell for sleep, so after "ready" the tool itself is the long sleeper.
    auto parameters = shell(QStringLiteral("echo ready; exec sleep 300"));
    parameters.cancellation = std::make_shared<QuorProcessCancellation>();
    std::mutex lock;
    std::condition_variable spoke;
    bool ready = false;
    parameters.onOutput = [&](const QString &) {
        std::lock_guard guard(lock);
        ready = true;
        spoke.notify_all();
    };
    // run() goes on its own thread while this thread waits for the first output, then cancels from
    // outside. The predicate also covers a notify that happens before wait is reached.
    std::optional<RunResult> result;
    std::thread runner([&] { result = QuorProcessRunner::run(parameters); });
    {
        std::unique_lock guard(lock);
        spoke.wait(guard, [&] { return ready; });
    }
    parameters.cancellation->cancel();
    runner.join();
    ASSERT_TRUE(result && !result->hasValue());
    EXPECT_EQ(result->error().kind, QuorProcessError::Kind::cancelled);
}

// Whether the process `pid` ends within `cap`; false also when it cannot be watched.
bool endsWithin(pid_t pid, std::chrono::milliseconds cap)
{
    const int exitNotice = int(::syscall(SYS_pidfd_open, pid, 0));
    // ESRCH means the pid is already gone, which counts as ended; any other failure to watch
    // returns false.
    if (exitNotice < 0)
        return errno == ESRCH;
    pollfd watched { exitNotice, POLLIN, 0 };
    const bool ended = ::poll(&watched, 1, int(cap.count())) == 1;
    ::close(exitNotice);
    return ended;
}

TEST_F(ProcessRunnerFixture, CancellingAToolThatIgnoresTerminationKillsItsGroupAfterTheGracePeriod)
{
    // Each script starts a helper, prints the helper's pid and its own, and waits. `trap '' TERM`
    // is inherited by what the shell starts, so the helper ignores the request as well.
    struct Case
    {
        const char *name;
        const char16_t *script;
    };
    const Case cases[] = {
        { "tool and helper ignore SIGTERM", u"trap '' TERM; sleep 300 & echo \"$! $$\"; while :; do wait; done" },
        { "only the helper ignores SIGTERM, the tool ends", u"(trap '' TERM; exec sleep 300) & echo \"$! $$\"; wait" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto parameters = shell(QString::fromUtf16(c.script));
        parameters.cancellation = std::make_shared<QuorProcessCancellation>();
        // A short grace period so escalating to a kill happens well inside the 20 s caps.
        parameters.cancelGracePeriod = std::chrono::milliseconds(100);
        // Atomics because the runner thread writes them in onOutput while this thread reads them.
        std::atomic<pid_t> helper = 0;
        std::atomic<pid_t> tool = 0;
        parameters.onOutput = [&](const QString &text) {
            const QStringList pids = text.trimmed().split(u' ');
            // Records the pids only from a line holding exactly two of them, but cancels on any
            // output.
            if (pids.size() == 2) {
                helper = pids[0].toInt();
                tool = pids[1].toInt();
            }
            parameters.cancellation->cancel();
        };

        std::promise<RunResult> finished;
        auto outcome = finished.get_future();
        // The promise lets this thread bound its wait to 20 s instead of blocking in run().
        std::thread runner([&] { finished.set_value(QuorProcessRunner::run(parameters)); });
        const bool returned = outcome.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        // A negative pid signals the process group whose id is the tool's pid, ending everything
        // in it so join can return.
        if (!returned && tool > 0)
            ::kill(-tool, SIGKILL); // so that the runner can return and the test end
        runner.join();
        // Asserting only after join: leaving the test with the thread still joinable would
        // terminate the program.
        ASSERT_TRUE(returned) << "run() did not return after cancel()";
        const RunResult result = outcome.get();
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().kind, QuorProcessError::Kind::cancelled);
        ASSERT_GT(helper, 0);
        const bool helperEnded = endsWithin(helper, std::chrono::seconds(20));
        // The helper is not a direct child, so TearDown cannot see it; it is killed here if it
        // survived.
        if (!helperEnded)
            ::kill(helper, SIGKILL);
        EXPECT_TRUE(helperEnded) << "the helper outlived the cancelled run";
    }
}

TEST_F(ProcessRunnerFixture, ReturnsWhenTheToolExitsEvenIfAHelperKeepsThePipesOpen)
{
    // The helper inherits both pipes and outlives the tool; waiting for the pipes to end would
    // wait for the helper.
    const RunResult result = QuorProcessRunner::run(shell(QStringLiteral("sleep 100000 & echo \"$!\"; echo done >&2")));
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result->exitCode, 0);
    EXPECT_EQ(result->stderrData, "done\n");
    const pid_t helper = result->stdoutString().trimmed().toInt();
    ASSERT_GT(helper, 0);
    ::kill(helper, SIGKILL);
}

TEST_F(ProcessRunnerFixture, LaunchFailuresAreReportedWithTheSystemReason)
{
    // Written without execute permission, which makes exec fail with EACCES.
    const QString notExecutable = writeFile(QStringLiteral("plain.txt"), "echo no\n");
    struct Case
    {
        const char *name;
        QuorProcessRunner::Parameters parameters;
        int errorCode;
    };
    QuorProcessRunner::Parameters missing;
    missing.executable = QStringLiteral("/nonexistent/swivra-tool");
    QuorProcessRunner::Parameters plainFile;
    plainFile.executable = notExecutable;
    auto missingDirectory = shell(QStringLiteral("true"));
    missingDirectory.workingDirectory = scratch.filePath(QStringLiteral("absent"));
    auto fileAsDirectory = shell(QStringLiteral("true"));
    fileAsDirectory.workingDirectory = notExecutable;
    // An argument holding NUL cannot pass through exec's C strings; the runner is expected to
    // report EINVAL.
    auto nulArgument = shell(QStringLiteral("true"), { QStringView(u"a\0b", 3).toString() });
    auto keyWithEquals = shell(QStringLiteral("true"));
    keyWithEquals.environment = QHash<QString, QString> { { QStringLiteral("PATH=/tmp:"), QStringLiteral("x") } };
    auto emptyKey = shell(QStringLiteral("true"));
    emptyKey.environment = QHash<QString, QString> { { QString(), QStringLiteral("x") } };
    const Case cases[] = {
        { "missing executable", missing, ENOENT },
        { "file that is not executable", plainFile, EACCES },
        { "missing working directory", missingDirectory, ENOENT },
        { "working directory that is a file", fileAsDirectory, ENOTDIR },
        { "argument with NUL", nulArgument, EINVAL },
        { "environment key with '='", keyWithEquals, EINVAL },
        { "empty environment key", emptyKey, EINVAL },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult result = QuorProcessRunner::run(c.parameters);
        ASSERT_FALSE(result.hasValue());
        EXPECT_EQ(result.error().kind, QuorProcessError::Kind::launchFailed);
        EXPECT_EQ(result.error().systemErrorCode, c.errorCode);
        EXPECT_FALSE(result.error().systemMessage.isEmpty());
        // The English description must name the executable's absolute path, which is /bin/sh for
        // the shell-based cases.
        EXPECT_TRUE(
            result.error().description(QuorLanguage::en).contains(QDir(c.parameters.executable).absolutePath()));
    }
}

TEST_F(ProcessRunnerFixture, EnvironmentIsInheritedOrMerged)
{
    // Set in this process before any run: INHERITED should pass through, OVERRIDDEN should be
    // replaced, and GIVEN stays empty unless passed in.
    qputenv("SWIVRA_TEST_INHERITED", "kept");
    qputenv("SWIVRA_TEST_OVERRIDDEN", "old");
    qunsetenv("SWIVRA_TEST_GIVEN");
    const QString script = QStringLiteral(
        "printf '%s|%s|%s' \"$SWIVRA_TEST_INHERITED\" \"$SWIVRA_TEST_GIVEN\" \"$SWIVRA_TEST_OVERRIDDEN\"");
    // nullopt and an empty hash both inherit unchanged; a non-empty hash adds and overrides keys
    // while the other variables stay.
    const std::pair<std::optional<QHash<QString, QString>>, const char *> cases[] = {
        { std::nullopt, "kept||old" },
        { QHash<QString, QString> {}, "kept||old" },
        { QHash<QString, QString> { { QStringLiteral("SWIVRA_TEST_GIVEN"), QStringLiteral("given value") },
              { QStringLiteral("SWIVRA_TEST_OVERRIDDEN"), QStringLiteral("new") } },
            "kept|given value|new" },
    };
    for (const auto &[environment, expected] : cases) {
        SCOPED_TRACE(expected);
        auto parameters = shell(script);
        parameters.environment = environment;
        const RunResult result = QuorProcessRunner::run(parameters);
        ASSERT_TRUE(result.hasValue());
        EXPECT_EQ(result->stdoutData, expected);
    }
    qunsetenv("SWIVRA_TEST_INHERITED");
    qunsetenv("SWIVRA_TEST_OVERRIDDEN");
}

TEST_F(ProcessRunnerFixture, StartsInTheWorkingDirectory)
{
    // pwd -P prints the physical path, so the expectation uses canonicalPath in case the scratch
    // path goes through a symlink.
    auto parameters = shell(QStringLiteral("pwd -P"));
    parameters.workingDirectory = scratch.path();
    const RunResult result = QuorProcessRunner::run(parameters);
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result->stdoutString(), QDir(scratch.path()).canonicalPath() + u'\n');
}

TEST_F(ProcessRunnerFixture, ToolGetsNullInputNoStrayDescriptorsAndDefaultSignals)
{
    // A descriptor opened without close-on-exec, and SIGPIPE ignored, as other code in the
    // application might leave them.
    const int stray = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(stray, 0);
    // An ignored disposition survives exec, so the tool gets default SIGPIPE only if the runner
    // resets it. Both changes are undone before any ASSERT can return early.
    const auto previousPipeHandler = ::signal(SIGPIPE, SIG_IGN);
    const RunResult result = QuorProcessRunner::run(shell(
        QStringLiteral("readlink /proc/self/fd/0; if [ -e /proc/self/fd/$1 ]; then echo leaked; else echo closed; fi; "
                       "grep SigIgn /proc/self/status"),
        { QString::number(stray) }));
    ::signal(SIGPIPE, previousPipeHandler);
    ::close(stray);
    ASSERT_TRUE(result.hasValue());
    const QStringList lines = result->stdoutString().split(u'\n');
    // The output ends in a newline, so split leaves an empty fourth element.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], u"/dev/null");
    EXPECT_EQ(lines[1], u"closed");
    ASSERT_TRUE(lines[2].startsWith(u"SigIgn:"));
    // mid(7) skips "SigIgn:". The rest is a hex mask in which signal n is bit n − 1.
    const quint64 ignored = lines[2].mid(7).trimmed().toULongLong(nullptr, 16);
    EXPECT_EQ(ignored & (quint64(1) << (SIGPIPE - 1)), 0u) << "SIGPIPE stays ignored in the tool";
}

} // namespace
