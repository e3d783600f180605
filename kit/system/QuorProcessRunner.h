#pragma once

#include "kit/foundation/QuorResult.h"
#include "kit/system/QuorProcessCancellation.h"
#include "kit/system/QuorProcessError.h"
#include "kit/system/QuorProcessResult.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace swivra {

// Runs a command-line tool to its end and captures its output, within bounds.
class QuorProcessRunner
{
public:
    // Each stream keeps its last 32 KiB; standard output all of it on request.
    static constexpr qsizetype tailLimit = 32768;

    static constexpr std::chrono::milliseconds defaultCancelGracePeriod { 2000 };

    using OutputHandler = std::function<void(const QString &text)>;

    struct Parameters
    {
        // The program's path; a relative one is taken from the current directory. It is run
        // directly with `arguments` as its argument list: never looked up in PATH, never given to
        // a shell.
        QString executable;
        QStringList arguments;
        // Where the tool starts; absent keeps the current directory.
        std::optional<QString> workingDirectory;
        // Entries that overwrite or add to the environment the tool inherits; absent passes the
        // environment on unchanged.
        std::optional<QHash<QString, QString>> environment;
        bool captureFullStdout = false;
        std::shared_ptr<QuorProcessCancellation> cancellation;
        // How long a cancelled tool has, after it was asked to terminate (SIGTERM), before it and
        // everything in its process group are killed (SIGKILL).
        std::chrono::milliseconds cancelGracePeriod = defaultCancelGracePeriod;
        // Called with each chunk of either stream, in arrival order, on the thread that called
        // run(), while the tool runs; a chunk that is not valid UTF-8 is not passed on (its bytes
        // are still captured).
        OutputHandler onOutput;
    };

    QuorProcessRunner() = delete;

    // Blocks the calling thread until the tool exits, so callers run long tools off the main
    // thread. A non-zero exit is a result, not an error. Errors: `cancelled` (cancelled before the
    // start, then nothing was launched, or during the run, then the tool was terminated, killed
    // when it outlived its grace period, and has exited; nothing it started in its group is left
    // running), `launchFailed` (the system could not start the tool: a missing or non-executable
    // file, a missing working directory, an argument or environment entry that cannot be passed).
    // The tool reads from the null device, starts in a process group of its own and inherits no
    // descriptor besides its three standard ones; it is always reaped before run() returns.
    static QuorResult<QuorProcessResult, QuorProcessError> run(const Parameters &parameters);
};

} // namespace swivra
