#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace swivra {

// The kind of step a release takes from the version before it.
enum class QuorVersionBumpKind : unsigned char { build, patch, minor, major };

inline constexpr std::array<QuorVersionBumpKind, 4> quorVersionBumpKindAllCases { QuorVersionBumpKind::build,
    QuorVersionBumpKind::patch, QuorVersionBumpKind::minor, QuorVersionBumpKind::major };

// "build", "patch", "minor", "major".
QString rawValue(QuorVersionBumpKind kind);
std::optional<QuorVersionBumpKind> quorVersionBumpKindFromRawValue(QStringView raw);

} // namespace swivra
