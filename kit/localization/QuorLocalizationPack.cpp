/*
 * Converts translation packs to and from JSON. The writer builds the text by hand so the keys keep
 * a fixed order. The readers accept any subset of keys but reject a pack once a key holds the
 * wrong type, using the same strict flat-map decoder for strings and templates.
 */
#include "kit/localization/QuorLocalizationPack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace swivra {

namespace {

QJsonObject toObject(const QHash<QString, QString> &map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// A JSON value as text; the object's own writer would sort the keys.
QByteArray jsonText(const QJsonValue &value)
{
    // Wrapping the value in an array lets QJsonDocument serialize a string or bool: for "a" the
    // compact text is ["a"], and slicing off the first and last byte leaves "a".
    const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return wrapped.sliced(1, wrapped.size() - 2);
}

template<typename T, typename Read>
bool readOptional(const QJsonObject &object, QLatin1StringView key, T &field, Read &&read)
{
    // A missing or null key leaves the field at its default and still counts as success; a present
    // key of the wrong type, such as "isRTL": "yes", fails the whole decode.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    auto decoded = read(value);
    if (!decoded)
        return false;
    field = std::move(*decoded);
    return true;
}

std::optional<QString> readString(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> readBool(const QJsonValue &value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QHash<QString, QString>> readStringMap(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    return quorLocalizationStringsFromJson(value.toObject());
}

} // namespace

QByteArray quorLocalizationPackToJson(const QuorLocalizationPack &pack)
{
    return "{\"code\":" + jsonText(pack.code) + ",\"nativeName\":" + jsonText(pack.nativeName)
        + ",\"englishName\":" + jsonText(pack.englishName) + ",\"isRTL\":" + jsonText(pack.isRTL) + ",\"strings\":"
        + jsonText(toObject(pack.strings)) + ",\"templates\":" + jsonText(toObject(pack.templates)) + "}";
}

std::optional<QuorLocalizationPack> quorLocalizationPackFromJson(const QJsonObject &object)
{
    QuorLocalizationPack pack;
    // The && chain stops at the first key that fails, so later keys are not read then.
    const bool decoded = readOptional(object, QLatin1StringView("code"), pack.code, readString)
        && readOptional(object, QLatin1StringView("nativeName"), pack.nativeName, readString)
        && readOptional(object, QLatin1StringView("englishName"), pack.englishName, readString)
        && readOptional(object, QLatin1StringView("isRTL"), pack.isRTL, readBool)
        && readOptional(object, QLatin1StringView("strings"), pack.strings, readStringMap)
        && readOptional(object, QLatin1StringView("templates"), pack.templates, readStringMap);
    if (!decoded)
        return std::nullopt;
    return pack;
}

std::optional<QHash<QString, QString>> quorLocalizationStringsFromJson(const QJsonObject &object)
{
    QHash<QString, QString> strings;
    strings.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // One non-string value rejects the whole object: {"a":"b","n":1} gives none, not a map
        // holding "a" alone.
        if (!it.value().isString())
            return std::nullopt;
        strings.insert(it.key(), it.value().toString());
    }
    return strings;
}

} // namespace swivra
