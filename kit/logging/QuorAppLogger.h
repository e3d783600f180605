#pragma once

#include "kit/logging/QuorAppVersion.h"
#include "kit/logging/QuorLogEntry.h"
#include "kit/logging/QuorLogLevel.h"

#include <QByteArrayView>
#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>

struct stat;

namespace swivra {

class DesktopServices;

// The application's diagnostic log: one JSON line per entry in a size-capped, rotating file
// (slug + ".log", rotated to ".1" … ".N", ".1" the newest), mirrored to Qt's logging under the
// category "com.calderra.<slug>.runtime" (debug and info as such, warn and error as critical;
// debug is off unless enabled by the logging rules). Secrets are redacted before either.
//
// Thread-safe: any thread may log; each call returns once its line is on disk. All file access
// of one instance is serialised by its lock. Other instances and other processes writing the same
// folder are coordinated through an advisory lock on the folder: every entry lands whole in the
// current file, and rotation neither loses entries nor leaves gaps in the numbering. Nothing is
// kept in memory: every read goes to disk, and reads at most twice the size limit.
class QuorAppLogger
{
public:
    using VersionProvider = std::function<QuorAppVersion()>;

    static constexpr quint64 minimumFileBytes = 4096;
    static constexpr quint64 defaultMaxFileBytes = 2 * 1024 * 1024;
    static constexpr int defaultMaxRotatedFiles = 5;

    struct Options
    {
        QString appName;
        // Empty: the default folder, Calderra/<appName>/logs under the user's data folder.
        QString directory;
        // At or below 4096 bytes the limit is 4096.
        quint64 maxFileBytes = defaultMaxFileBytes;
        // Below 2 it is 1.
        int maxRotatedFiles = defaultMaxRotatedFiles;
        // Called once per entry, on the logging thread; empty: the running application's version.
        VersionProvider versionProvider;
    };

    // A logger of its own, not entered in the registry of shared loggers.
    explicit QuorAppLogger(Options options);
    QuorAppLogger(const QuorAppLogger &) = delete;
    QuorAppLogger &operator=(const QuorAppLogger &) = delete;

    // The process-wide logger for `appName`, created on first use with the default folder and
    // limits. A later call with the same name returns that instance and ignores its provider.
    static std::shared_ptr<QuorAppLogger> shared(const QString &appName, VersionProvider versionProvider = {});

    // The default folder of an application's logs.
    static QString defaultLogDirectory(const QString &appName);
    // appName lower-cased, spaces replaced by "-".
    static QString slug(const QString &appName);

    void log(QuorLogLevel level, const QString &category, const QString &message);
    void debug(const QString &message, const QString &category) { log(QuorLogLevel::debug, category, message); }
    void info(const QString &message, const QString &category) { log(QuorLogLevel::info, category, message); }
    void warn(const QString &message, const QString &category) { log(QuorLogLevel::warn, category, message); }
    void error(const QString &message, const QString &category) { log(QuorLogLevel::error, category, message); }

    // The newest entries of the current file at `minimumLevel` or above, newest first, at most
    // `limit`. Lines that are not entries are skipped; an unreadable file, or anything but a
    // regular file, gives an empty list. Only the last readBackBytes() of the file are read.
    QList<QuorLogEntry> recentEntries(int limit, QuorLogLevel minimumLevel) const;
    // The same entries, oldest first, one line each: "[timestamp] [LABEL] [vVERSION#BUILD] [category] message".
    QString exportPlainText(int limit, QuorLogLevel minimumLevel) const;
    // Deletes the current and the rotated files; failures are ignored.
    void clear();
    // Creates the folder, then shows the current file selected, or the folder when there is no file.
    void revealInFinder(DesktopServices &workspace) const;

    // The four redaction rules, in order: bearer credentials, the two vendor key shapes,
    // credential assignments.
    static QString redactSecrets(const QString &text);
    // The reading step of recentEntries() over the bytes of a log file.
    static QList<QuorLogEntry> entriesFromLogText(QByteArrayView content, int limit, QuorLogLevel minimumLevel);
    static QString plainTextLine(const QuorLogEntry &entry);

    quint64 readBackBytes() const { return 2 * maxFileBytes; }

    // The path of rotated file `index` (1 … maxRotatedFiles).
    QString rotatedFilePath(int index) const;

    const QString appName;
    const QString logDirectoryPath;
    const QString currentLogFilePath;
    const quint64 maxFileBytes;
    const int maxRotatedFiles;

private:
    class FolderLock;

    void mirror(const QuorLogEntry &entry) const;
    // With the lock held: writes the line, rotating first when the file is full. An error text
    // on failure.
    QString append(const QByteArray &line);
    // With both locks held (the folder's exclusively): moves the current file to ".1" when it is
    // still the file found full, `full`.
    void rotate(const struct stat &full);
    void reportWriteFailure(const QString &description) const;

    const VersionProvider versionProvider;
    const QByteArray osLoggerName;
    const std::unique_ptr<QLoggingCategory> osLogger;
    mutable QMutex lock;
};

} // namespace swivra
