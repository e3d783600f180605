#include "core/model/JsonWholeNumber.h"

namespace swivra {

std::optional<qint64> jsonWholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // toInteger() answers its fallback for a number that is not a representable whole number;
    // only such a number answers two different fallbacks differently.
    const qint64 whole = value.toInteger(0);
    if (whole != value.toInteger(1))
        return std::nullopt;
    return whole;
}

} // namespace swivra
