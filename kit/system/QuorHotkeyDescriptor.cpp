/*
 * Hashes hot key descriptors and turns them into and out of JSON. Decoding sends both fields
 * through one checker that accepts only whole, non-negative numbers in the unsigned 32-bit range,
 * so a missing key, a string, a fraction or a negative value each makes the whole descriptor
 * absent.
 */
#include "kit/system/QuorHotkeyDescriptor.h"

#include <QHashFunctions>
#include <cmath>
#include <limits>

namespace swivra {

namespace {

std::optional<quint32> unsignedField(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    // JSON numbers arrive as doubles; only exact integers in range are key codes or masks.
    const double number = value.toDouble();
    // The negated test also turns a NaN away. For example, 3.5 truncates to 3, which differs, so
    // it is refused, and 4294967296 is above the maximum.
    if (!(number >= 0) || number > double(std::numeric_limits<quint32>::max()) || std::trunc(number) != number)
        return std::nullopt;
    return quint32(number);
}

} // namespace

size_t qHash(const QuorHotkeyDescriptor &descriptor, size_t seed) noexcept
{
    // Hashes the same two fields that operator== compares, so equal descriptors hash alike.
    return qHashMulti(seed, descriptor.keyCode, descriptor.carbonModifiers);
}

QJsonObject toJson(const QuorHotkeyDescriptor &descriptor)
{
    return QJsonObject {
        { QLatin1StringView("keyCode"), qint64(descriptor.keyCode) },
        { QLatin1StringView("carbonModifiers"), qint64(descriptor.carbonModifiers) },
    };
}

std::optional<QuorHotkeyDescriptor> quorHotkeyDescriptorFromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const auto keyCode = unsignedField(object, QLatin1StringView("keyCode"));
    const auto modifiers = unsignedField(object, QLatin1StringView("carbonModifiers"));
    if (!keyCode || !modifiers)
        return std::nullopt;
    return QuorHotkeyDescriptor { *keyCode, *modifiers };
}

} // namespace swivra
