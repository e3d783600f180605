#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace swivra {

// The translation pack file: a JSON object. Every key is optional when decoding; keys not listed
// here are ignored. `code`, `nativeName`, `englishName` and `isRTL` are informational.
struct QuorLocalizationPack
{
    QString code;
    QString nativeName;
    QString englishName;
    bool isRTL = false;
    // Exact translations: English text (or a stable key) to translation.
    QHash<QString, QString> strings;
    // Pattern translations: English pattern with "{0}", "{1}", ... to the translated pattern.
    QHash<QString, QString> templates;

    bool operator==(const QuorLocalizationPack &) const = default;
};

// Writes all six keys, in the order of the fields above.
QByteArray quorLocalizationPackToJson(const QuorLocalizationPack &pack);
// Decodes a pack; none when the value is not an object, or a key holds a value of the wrong type
// (null counts as absent).
std::optional<QuorLocalizationPack> quorLocalizationPackFromJson(const QJsonObject &object);

// Decodes a flat object of string to string; none when any value is not a string.
std::optional<QHash<QString, QString>> quorLocalizationStringsFromJson(const QJsonObject &object);

} // namespace swivra
