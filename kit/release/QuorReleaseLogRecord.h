#pragma once

#include "kit/localization/QuorLanguage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace swivra {

// One release of the release history: one JSON line of "release-log.jsonl".
struct QuorReleaseLogRecord
{
    QString timestamp; // ISO 8601; the first 10 characters are the date
    QString app;
    QString fromVersion = QStringLiteral("0.0.0");
    QString toVersion = QStringLiteral("1.0.0");
    qint64 fromBuild = 0;
    qint64 toBuild = 100;
    QString bumpKind = QStringLiteral("patch");
    QString section = QStringLiteral("Changed");
    QString summary; // English
    QStringList details; // English
    QMap<QString, QString> summaryI18n; // language code → summary ("summary_i18n")
    QMap<QString, QStringList> detailsI18n; // language code → details ("details_i18n")
    QString gitCommit;

    // timestamp + "-" + app + "-" + toVersion + "-" + toBuild
    QString id() const;
    QString shortDate() const;

    // The language's own text, then for Portuguese (Portugal) and Traditional Chinese their
    // sibling's, then English, then the plain summary; empty translations do not count.
    QString localizedSummary(QuorLanguage language) const;
    QStringList localizedDetails(QuorLanguage language) const;

    // Every key, in the order timestamp, app, fromVersion, toVersion, fromBuild, toBuild,
    // bumpKind, section, summary, details, gitCommit, summary_i18n, details_i18n; compact, no
    // line feed.
    QByteArray toJsonLine() const;
    // Every key is optional (a missing or null key takes the default); a key of the wrong type,
    // a fractional or out-of-range build, or a list holding a non-string refuses the record.
    static std::optional<QuorReleaseLogRecord> fromJson(const QJsonObject &object);
    static std::optional<QuorReleaseLogRecord> fromJsonLine(QByteArrayView line);

    friend bool operator==(const QuorReleaseLogRecord &, const QuorReleaseLogRecord &) = default;
};

} // namespace swivra
