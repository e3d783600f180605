/*
 * Bridges the kit's version-and-logs view state to QML. The model's properties read through a view
 * state object that componentComplete creates, and that setAppName recreates whenever the name
 * changes after completion. Until that object exists, the getters return empty or default values
 * and the actions do nothing. makeState forwards the state's change signals to the model's own
 * notify signals, reloads, and announces the properties that now read from the new object.
 * releases and entries turn the state's records into lists of maps for QML delegates, with release
 * texts in the current language and log text cut to a bounded length.
 */
#include "QuorVersionLogsModel.h"

#include "kit/localization/QuorLanguage.h"
#include "kit/logging/QuorAppVersion.h"
#include "kit/logging/QuorLogLevel.h"

#include <QVariantMap>

namespace swivra {

namespace {

// Cuts a text at `limit` characters without splitting a surrogate pair.
QString bounded(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    // For example, with limit 5 and a high surrogate as the 5th unit, end steps back to 4. The
    // pair is then dropped whole instead of leaving half of it.
    qsizetype end = limit;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    // The ellipsis is added after the cut, so a cut text holds at most limit + 1 units. With limit
    // 0, the result is the ellipsis alone.
    return text.left(end) + QChar(0x2026);
}

} // namespace

QuorVersionLogsModel::QuorVersionLogsModel(QObject *parent)
    : QObject(parent)
{ }

QuorVersionLogsModel::~QuorVersionLogsModel() = default;

void QuorVersionLogsModel::setAppName(const QString &value)
{
    // Assigning the same name again changes nothing: there is no rebuild, no reload and no notify.
    if (value == name)
        return;
    name = value;
    // Before completion the name is only stored, and componentComplete builds the state with it.
    // After completion, a new name replaces the whole view state object and reads everything
    // again.
    if (complete)
        makeState();
    Q_EMIT appNameChanged();
}

void QuorVersionLogsModel::setLanguage(const QString &value)
{
    if (value == languageCode)
        return;
    languageCode = value;
    // No state is needed here, because the language is only read when releases() builds its rows.
    // It is stored even before completion.
    Q_EMIT languageChanged();
    // The release texts follow the language.
    Q_EMIT releasesChanged();
}

QString QuorVersionLogsModel::shortVersion() const
{
    return QuorAppVersion::current().shortVersion;
}

QString QuorVersionLogsModel::buildNumber() const
{
    return QuorAppVersion::current().buildNumber;
}

QString QuorVersionLogsModel::logFileName() const
{
    return state ? state->logFileName() : QString();
}

QString QuorVersionLogsModel::minimumLevel() const
{
    // With no state yet, debug is reported, the lowest level.
    return rawValue(state ? state->selectedMinLevel() : QuorLogLevel::debug);
}

void QuorVersionLogsModel::setMinimumLevel(const QString &level)
{
    const std::optional<QuorLogLevel> parsed = quorLogLevelFromRawValue(level);
    // Text that is no known raw value, or a call before the state exists, is dropped without any
    // signal. The notify comes from the state's selectedMinLevelChanged, which makeState forwards.
    if (!parsed || !state)
        return;
    state->setSelectedMinLevel(*parsed);
}

QVariantList QuorVersionLogsModel::releases() const
{
    QVariantList result;
    if (!state)
        return result;
    // An unknown code falls back to English texts instead of failing.
    const QuorLanguage in = QuorLanguage::fromRawValue(languageCode).value_or(QuorLanguage::en);
    for (const QuorReleaseLogRecord &record : state->releases()) {
        QStringList details;
        for (const QString &detail : record.localizedDetails(in))
            details.append(QStringLiteral("• ") + detail);
        QVariantMap row;
        row.insert(QStringLiteral("id"), record.id());
        // For example, a toVersion of 1.4.2 becomes "v1.4.2".
        row.insert(QStringLiteral("version"), QString(QStringLiteral("v") + record.toVersion));
        // The two-argument arg fills %2 and %3 in one pass, so a % sequence inside bumpKind is not
        // replaced again by section. With toBuild 57, the text starts "Build 57 · ".
        row.insert(QStringLiteral("meta"),
            QStringLiteral("Build %1 · %2/%3").arg(record.toBuild).arg(record.bumpKind, record.section));
        row.insert(QStringLiteral("date"), record.shortDate());
        row.insert(QStringLiteral("summary"), record.localizedSummary(in));
        row.insert(QStringLiteral("details"), details);
        result.append(row);
    }
    return result;
}

QVariantList QuorVersionLogsModel::entries() const
{
    QVariantList result;
    if (!state)
        return result;
    // Only the clock part of each timestamp is kept. The category is cut at 200 units and the
    // message at maximumShownMessageLength.
    for (const QuorLogEntry &entry : state->entries()) {
        result.append(
            QVariantMap { { QStringLiteral("id"), entry.id }, { QStringLiteral("time"), timeOfDay(entry.timestamp) },
                { QStringLiteral("level"), rawValue(entry.level) }, { QStringLiteral("label"), label(entry.level) },
                { QStringLiteral("category"), bounded(entry.category, 200) },
                { QStringLiteral("message"), bounded(entry.message, maximumShownMessageLength) } });
    }
    return result;
}

bool QuorVersionLogsModel::copied() const
{
    // This is false until the state exists.
    return state && state->copiedToast();
}

void QuorVersionLogsModel::reload()
{
    // This and the following actions do nothing before componentComplete has built the state.
    if (state)
        state->reloadAll();
}

void QuorVersionLogsModel::refresh()
{
    if (state)
        state->reloadEntries();
}

void QuorVersionLogsModel::copy()
{
    if (state)
        state->copyLogs();
}

void QuorVersionLogsModel::revealFolder()
{
    if (state)
        state->revealLogFolder();
}

void QuorVersionLogsModel::clear()
{
    if (state)
        state->clearLogs();
}

QString QuorVersionLogsModel::timeOfDay(const QString &timestamp)
{
    const qsizetype t = timestamp.indexOf(QLatin1Char('T'));
    // Given a timestamp ending "T13:45:07.123Z", this returns "13:45:07". With no T, the first 8
    // characters are taken, and a shorter string comes back whole.
    return t >= 0 ? timestamp.mid(t + 1, 8) : timestamp.left(8);
}

void QuorVersionLogsModel::componentComplete()
{
    // complete is set first, so later setAppName calls know to rebuild.
    complete = true;
    makeState();
}

void QuorVersionLogsModel::makeState()
{
    // Replacing the pointer destroys the previous state object, and Qt drops its connections with
    // it. Signals from the old object therefore never reach this model.
    state = std::make_unique<QuorVersionLogsViewState>(QuorVersionLogsViewState::Options { .appName = name });
    connect(state.get(), &QuorVersionLogsViewState::selectedMinLevelChanged, this,
        &QuorVersionLogsModel::minimumLevelChanged);
    connect(state.get(), &QuorVersionLogsViewState::entriesChanged, this, &QuorVersionLogsModel::entriesChanged);
    connect(state.get(), &QuorVersionLogsViewState::releasesChanged, this, &QuorVersionLogsModel::releasesChanged);
    connect(state.get(), &QuorVersionLogsViewState::copiedToastChanged, this, &QuorVersionLogsModel::copiedChanged);
    // Reloading only after connecting lets any change signals that reloadAll emits reach the
    // model's notify signals.
    state->reloadAll();
    // These values now come from a different object, so they are announced by hand whether or not
    // the state signals them.
    Q_EMIT logFileNameChanged();
    Q_EMIT minimumLevelChanged();
    Q_EMIT copiedChanged();
}

} // namespace swivra
