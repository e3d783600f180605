/*
 * Reads and writes release records as single JSON lines, and picks a record's translated summary
 * or details for a language. Reading parses the line into an object and reads each known key
 * through OptionalKeys with a converter. A key present with the wrong shape rejects the record,
 * and an absent key keeps the struct's default. Writing puts the keys in a fixed order by
 * concatenating compact values, because QJsonObject would sort them.
 */
#include "kit/release/QuorReleaseLogRecord.h"

#include "kit/foundation/QuorJson.h"
#include "kit/text/QuorGraphemes.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace swivra {

namespace {

// One JSON value in compact form, as it appears inside a document.
QByteArray compactValue(const QJsonValue &value)
{
    // A QJsonDocument holds only an object or an array, so the value is wrapped in a one-element
    // array. The string "a" becomes ["a"], and cutting the first and last byte leaves "a" with its
    // quotes.
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return wrapped.sliced(1, wrapped.size() - 2);
}

std::optional<QString> stringValue(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QStringList> stringList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList strings;
    const QJsonArray array = value.toArray();
    strings.reserve(array.size());
    for (const QJsonValue &item : array) {
        // Any item that is not a string makes the whole list absent instead of being dropped, so a
        // mixed array fails the record.
        if (!item.isString())
            return std::nullopt;
        strings.append(item.toString());
    }
    return strings;
}

// A JSON object of language codes to values that `convert` accepts.
template<typename T>
std::optional<QMap<QString, T>> translations(const QJsonValue &value, std::optional<T> (*convert)(const QJsonValue &))
{
    // Gives absent when the value is not an object or when any value is refused; keys are kept as
    // they stand and are not checked against known codes.
    if (!value.isObject())
        return std::nullopt;
    QMap<QString, T> map;
    const QJsonObject entries = value.toObject();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        auto converted = convert(entry.value());
        if (!converted)
            return std::nullopt;
        map.insert(entry.key(), std::move(*converted));
    }
    return map;
}

std::optional<QMap<QString, QString>> summaryTranslations(const QJsonValue &value)
{
    return translations(value, stringValue);
}

std::optional<QMap<QString, QStringList>> detailTranslations(const QJsonValue &value)
{
    return translations(value, stringList);
}

template<typename T> std::optional<T> firstTranslation(const QMap<QString, T> &translated, QuorLanguage language)
{
    // Candidates in order: the language's own code, then pt-BR for ptPT or zh-Hans for zhHant,
    // then en. A present but empty entry is skipped like a missing one, so for ptPT with an empty
    // pt-BR and a set en, the en entry is returned.
    QStringList codes { language.rawValue() };
    if (language == QuorLanguage::ptPT)
        codes.append(QStringLiteral("pt-BR"));
    else if (language == QuorLanguage::zhHant)
        codes.append(QStringLiteral("zh-Hans"));
    codes.append(QStringLiteral("en"));
    for (const QString &code : codes) {
        const auto found = translated.constFind(code);
        if (found != translated.cend() && !found->isEmpty())
            return *found;
    }
    return std::nullopt;
}

// Reads optional keys: absent and null keep the default, a value `convert` refuses fails the
// whole record.
class OptionalKeys
{
public:
    explicit OptionalKeys(const QJsonObject &object)
        : object(object)
    { }

    // Absent and null keys leave `field` as it was. Once set, `failed` stays set, and the
    // remaining keys are still read.
    template<typename T, typename Convert> void read(const char *key, T &field, Convert convert)
    {
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (value.isUndefined() || value.isNull())
            return;
        if (auto converted = convert(value))
            field = std::move(*converted);
        else
            failed = true;
    }

    bool failed = false;

private:
    const QJsonObject &object;
};

} // namespace

QString QuorReleaseLogRecord::id() const
{
    // Joins timestamp, app, target version and target build with hyphens; records that agree on
    // these four share an id.
    return timestamp % u'-' % app % u'-' % toVersion % u'-' % QString::number(toBuild);
}

QString QuorReleaseLogRecord::shortDate() const
{
    return quorCharacterPrefix(timestamp, 10);
}

QString QuorReleaseLogRecord::localizedSummary(QuorLanguage language) const
{
    // Falls back to the untranslated summary when no candidate code has a non-empty translation.
    return firstTranslation(summaryI18n, language).value_or(summary);
}

QStringList QuorReleaseLogRecord::localizedDetails(QuorLanguage language) const
{
    return firstTranslation(detailsI18n, language).value_or(details);
}

QByteArray QuorReleaseLogRecord::toJsonLine() const
{
    QJsonObject summaries;
    for (auto entry = summaryI18n.cbegin(); entry != summaryI18n.cend(); ++entry)
        summaries.insert(entry.key(), entry.value());
    QJsonObject detailLists;
    for (auto entry = detailsI18n.cbegin(); entry != detailsI18n.cend(); ++entry)
        detailLists.insert(entry.key(), QJsonArray::fromStringList(entry.value()));

    // Written in this order; the translation maps are always written, as empty objects when there
    // are none.
    const std::pair<const char *, QJsonValue> fields[] = {
        { "timestamp", timestamp },
        { "app", app },
        { "fromVersion", fromVersion },
        { "toVersion", toVersion },
        { "fromBuild", fromBuild },
        { "toBuild", toBuild },
        { "bumpKind", bumpKind },
        { "section", section },
        { "summary", summary },
        { "details", QJsonArray::fromStringList(details) },
        { "gitCommit", gitCommit },
        { "summary_i18n", summaries },
        { "details_i18n", detailLists },
    };
    // QJsonObject sorts its keys, so the object is written field by field to keep this order.
    QByteArray line = "{";
    for (const auto &[key, value] : fields) {
        // Before the first field the buffer holds only the opening brace, so a comma goes before
        // every field except the first.
        if (line.size() > 1)
            line += ',';
        line += '"' + QByteArray(key) + "\":" + compactValue(value);
    }
    line += '}';
    return line;
}

std::optional<QuorReleaseLogRecord> QuorReleaseLogRecord::fromJson(const QJsonObject &object)
{
    QuorReleaseLogRecord record;
    OptionalKeys keys(object);
    // Every key is optional, so an empty object parses to a default record. The builds go through
    // quorJsonInteger, and a refusal from it fails the record like any other wrong type.
    keys.read("timestamp", record.timestamp, stringValue);
    keys.read("app", record.app, stringValue);
    keys.read("fromVersion", record.fromVersion, stringValue);
    keys.read("toVersion", record.toVersion, stringValue);
    keys.read("fromBuild", record.fromBuild, quorJsonInteger);
    keys.read("toBuild", record.toBuild, quorJsonInteger);
    keys.read("bumpKind", record.bumpKind, stringValue);
    keys.read("section", record.section, stringValue);
    keys.read("summary", record.summary, stringValue);
    keys.read("details", record.details, stringList);
    keys.read("gitCommit", record.gitCommit, stringValue);
    keys.read("summary_i18n", record.summaryI18n, summaryTranslations);
    keys.read("details_i18n", record.detailsI18n, detailTranslations);
    if (keys.failed)
        return std::nullopt;
    return record;
}

std::optional<QuorReleaseLogRecord> QuorReleaseLogRecord::fromJsonLine(QByteArrayView line)
{
    // Bytes that do not parse to a JSON object give absent, the same as a record with a bad key.
    const auto object = quorJsonObject(line);
    return object ? fromJson(*object) : std::nullopt;
}

} // namespace swivra
