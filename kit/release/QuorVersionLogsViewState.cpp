/*
 * Keeps the release list and the filtered log entries for the version-and-logs view, emitting a
 * change signal after each reload. Reading, copying, revealing and clearing logs all go through
 * the logger chosen in the constructor; the pasteboard and desktop services fall back to the
 * standard instances when the options leave them null.
 */
#include "kit/release/QuorVersionLogsViewState.h"

#include "kit/foundation/QuorStandardDesktopServices.h"
#include "kit/foundation/QuorStandardPasteboard.h"
#include "kit/release/QuorReleaseLogReader.h"

#include <QFileInfo>

namespace swivra {

QuorVersionLogsViewState::QuorVersionLogsViewState(Options options, QObject *parent)
    : QObject(parent)
    , options(std::move(options))
{
    if (!this->options.logger)
        this->options.logger = QuorAppLogger::shared(this->options.appName);
}

QString QuorVersionLogsViewState::logFileName() const
{
    return QFileInfo(options.logger->currentLogFilePath).fileName();
}

void QuorVersionLogsViewState::reloadAll()
{
    auto bundled = QuorReleaseLogReader::loadBundled(options.appName, options.bundle);
    // An empty bundled history is replaced by the fallback list, which may itself be empty.
    releaseRecords = bundled.isEmpty() ? options.fallbackReleases : std::move(bundled);
    Q_EMIT releasesChanged();
    reloadEntries();
}

void QuorVersionLogsViewState::reloadEntries()
{
    logEntries = options.logger->recentEntries(entryLimit, minLevel);
    Q_EMIT entriesChanged();
}

void QuorVersionLogsViewState::setSelectedMinLevel(QuorLogLevel level)
{
    if (level != minLevel) {
        minLevel = level;
        Q_EMIT selectedMinLevelChanged();
    }
    // Entries are re-read even when the level is unchanged.
    reloadEntries();
}

void QuorVersionLogsViewState::copyLogs()
{
    pasteboard().setString(options.logger->exportPlainText(copyLimit, minLevel));
    // The toast flag only ever turns on here, so its signal fires at most once per object.
    if (!copied) {
        copied = true;
        Q_EMIT copiedToastChanged();
    }
}

void QuorVersionLogsViewState::revealLogFolder()
{
    options.logger->revealInFinder(workspace());
}

void QuorVersionLogsViewState::clearLogs()
{
    options.logger->clear();
    reloadEntries();
}

Pasteboard &QuorVersionLogsViewState::pasteboard() const
{
    return options.pasteboard ? *options.pasteboard : QuorStandardPasteboard::get();
}

DesktopServices &QuorVersionLogsViewState::workspace() const
{
    return options.workspace ? *options.workspace : QuorStandardDesktopServices::get();
}

} // namespace swivra
