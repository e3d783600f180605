#pragma once

#include <QByteArrayView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <optional>

namespace swivra {

// The whole number a JSON value holds: absent for non-numbers, fractions and numbers outside
// the 64-bit range.
inline std::optional<qint64> quorJsonInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() answers its fallback unless the value is a whole number in range, so two
    // different fallbacks tell a real value from the fallback.
    const qint64 number = value.toInteger(0);
    if (number != value.toInteger(1))
        return std::nullopt;
    return number;
}

// The object a JSON text holds; absent for malformed text (bad UTF-8 included) and for any
// other kind of document.
inline std::optional<QJsonObject> quorJsonObject(QByteArrayView text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace swivra
