#pragma once

#include "kit/logging/QuorLogLevel.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace swivra {

// One line of the runtime log.
struct QuorLogEntry
{
    QString id; // upper-case UUID
    QString timestamp; // ISO 8601 UTC with milliseconds, "2026-01-02T03:04:05.678Z"
    QuorLogLevel level = QuorLogLevel::info;
    QString category;
    QString message; // already redacted
    QString version; // short version at the time of writing
    QString build; // build number at the time of writing

    // Keys build, category, id, level, message, timestamp, version (sorted, as QJsonObject keeps them).
    QJsonObject toJson() const;
    // Compact JSON followed by one line feed: the bytes of one log line.
    QByteArray toLine() const;
    // Every key is required and must hold a string; the level must be a known raw value.
    static std::optional<QuorLogEntry> fromJson(const QJsonObject &object);
    // One line of a log file (without its line feed); absent for anything that is not an entry.
    static std::optional<QuorLogEntry> fromLine(QByteArrayView line);

    friend bool operator==(const QuorLogEntry &, const QuorLogEntry &) = default;
};

size_t qHash(const QuorLogEntry &entry, size_t seed = 0) noexcept;

} // namespace swivra
