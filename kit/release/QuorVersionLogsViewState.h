#pragma once

#include "kit/foundation/QuorBundle.h"
#include "kit/logging/QuorAppLogger.h"
#include "kit/logging/QuorLogLevel.h"
#include "kit/release/QuorReleaseLogRecord.h"

#include <QList>
#include <QObject>
#include <memory>

namespace swivra {

class DesktopServices;
class Pasteboard;

// The state behind the version-and-logs view: the release history and the newest runtime log
// entries at the chosen level, with copy, reveal and clear. Main thread only; everything is read
// from disk synchronously (the files are small and bounded).
class QuorVersionLogsViewState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool copiedToast READ copiedToast NOTIFY copiedToastChanged)

public:
    static constexpr int entryLimit = 120;
    static constexpr int copyLimit = 250;

    struct Options
    {
        QString appName;
        // Null: the application's shared logger.
        std::shared_ptr<QuorAppLogger> logger;
        // Shown when the bundle has no release history for the application.
        QList<QuorReleaseLogRecord> fallbackReleases;
        QuorBundle bundle = QuorBundle::main();
        // Null: the process's installed ports.
        Pasteboard *pasteboard = nullptr;
        DesktopServices *workspace = nullptr;
    };

    explicit QuorVersionLogsViewState(Options options, QObject *parent = nullptr);

    QuorLogLevel selectedMinLevel() const { return minLevel; }
    const QList<QuorLogEntry> &entries() const { return logEntries; }
    const QList<QuorReleaseLogRecord> &releases() const { return releaseRecords; }
    bool copiedToast() const { return copied; }
    // The current log file's name, shown under the version.
    QString logFileName() const;

    // What the view does on appearing: the bundle's releases (else the fallback), then the entries.
    void reloadAll();
    // Re-reads the newest entries at the selected level (Refresh).
    void reloadEntries();
    // Chooses the level filter and re-reads the entries.
    void setSelectedMinLevel(QuorLogLevel level);
    // Puts the newest entries at the selected level on the pasteboard as plain text.
    void copyLogs();
    void revealLogFolder();
    // Deletes the log files, then re-reads.
    void clearLogs();

Q_SIGNALS:
    void selectedMinLevelChanged();
    void entriesChanged();
    void releasesChanged();
    void copiedToastChanged();

private:
    Pasteboard &pasteboard() const;
    DesktopServices &workspace() const;

    Options options;
    QuorLogLevel minLevel = QuorLogLevel::debug;
    QList<QuorLogEntry> logEntries;
    QList<QuorReleaseLogRecord> releaseRecords;
    bool copied = false;
};

} // namespace swivra
