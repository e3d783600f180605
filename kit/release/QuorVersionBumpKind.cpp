/*
 * Maps each bump kind to its name by the enum's underlying value, so the array must keep the
 * declaration order, and parses a name by matching it against every case.
 */
#include "kit/release/QuorVersionBumpKind.h"

#include "kit/foundation/QuorRawValue.h"

namespace swivra {

QString rawValue(QuorVersionBumpKind kind)
{
    static constexpr const char *rawValues[] = { "build", "patch", "minor", "major" };
    return QString::fromLatin1(rawValues[static_cast<int>(kind)]);
}

std::optional<QuorVersionBumpKind> quorVersionBumpKindFromRawValue(QStringView raw)
{
    return quorCaseFromRawValue<QuorVersionBumpKind>(quorVersionBumpKindAllCases, raw);
}

} // namespace swivra
