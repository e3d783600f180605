/*
 * Converts log entries to and from the one-line JSON form kept in log files, and hashes them.
 * Writing goes from toJson to toLine. Reading goes from fromLine, which parses the bytes into an
 * object, to fromJson, which rejects the entry unless every key holds a string and the level names
 * a known case.
 */
#include "kit/logging/QuorLogEntry.h"

#include "kit/foundation/QuorJson.h"

#include <QHashFunctions>
#include <QJsonDocument>

namespace swivra {

QJsonObject QuorLogEntry::toJson() const
{
    return QJsonObject {
        { QStringLiteral("build"), build },
        { QStringLiteral("category"), category },
        { QStringLiteral("id"), id },
        { QStringLiteral("level"), rawValue(level) },
        { QStringLiteral("message"), message },
        { QStringLiteral("timestamp"), timestamp },
        { QStringLiteral("version"), version },
    };
}

QByteArray QuorLogEntry::toLine() const
{
    QByteArray line = QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
    // The line feed ends each entry, and readers split the file on it to get one entry per line.
    line.append('\n');
    return line;
}

std::optional<QuorLogEntry> QuorLogEntry::fromJson(const QJsonObject &object)
{
    QuorLogEntry entry;
    // Pointers into `entry` let one loop fill all six string fields; the first key that is absent
    // or not a string rejects the whole entry.
    const struct
    {
        const char16_t *key;
        QString *field;
    } stringFields[] = {
        { u"build", &entry.build },
        { u"category", &entry.category },
        { u"id", &entry.id },
        { u"message", &entry.message },
        { u"timestamp", &entry.timestamp },
        { u"version", &entry.version },
    };
    for (const auto &field : stringFields) {
        const QJsonValue value = object.value(QStringView(field.key));
        if (!value.isString())
            return std::nullopt;
        *field.field = value.toString();
    }
    const QJsonValue level = object.value(QLatin1StringView("level"));
    if (!level.isString())
        return std::nullopt;
    const auto parsed = quorLogLevelFromRawValue(level.toString());
    if (!parsed)
        return std::nullopt;
    entry.level = *parsed;
    return entry;
}

std::optional<QuorLogEntry> QuorLogEntry::fromLine(QByteArrayView line)
{
    const auto object = quorJsonObject(line);
    return object ? fromJson(*object) : std::nullopt;
}

size_t qHash(const QuorLogEntry &entry, size_t seed) noexcept
{
    // Every field that operator== compares is hashed, so equal entries hash alike.
    return qHashMulti(seed, entry.id, entry.timestamp, static_cast<int>(entry.level), entry.category, entry.message,
        entry.version, entry.build);
}

} // namespace swivra
