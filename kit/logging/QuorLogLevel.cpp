/*
 * Converts log levels to stored names and labels, and stored names back to levels.
 */
#include "kit/logging/QuorLogLevel.h"

#include "kit/foundation/QuorRawValue.h"

namespace swivra {

QString rawValue(QuorLogLevel level)
{
    // Indexed by the enum's underlying value, so the order must follow the enum's declaration
    // order.
    static constexpr const char *rawValues[] = { "debug", "info", "warn", "error" };
    return QString::fromLatin1(rawValues[static_cast<int>(level)]);
}

QString label(QuorLogLevel level)
{
    return rawValue(level).toUpper();
}

std::optional<QuorLogLevel> quorLogLevelFromRawValue(QStringView raw)
{
    return quorCaseFromRawValue<QuorLogLevel>(quorLogLevelAllCases, raw);
}

} // namespace swivra
