#pragma once

#include <QJsonValue>
#include <optional>

namespace swivra {

// The value as a whole number, when it is a JSON number with no fractional part that fits in 64
// bits. Anything else (a string, a fraction, 1e30, null) is absent, so decoders can treat it as a
// value of the wrong type rather than truncating or saturating it silently.
std::optional<qint64> jsonWholeNumber(const QJsonValue &value);

} // namespace swivra
