#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace swivra {

// The severity of a log entry, ordered from debug (lowest) to error (highest).
enum class QuorLogLevel : unsigned char { debug, info, warn, error };

inline constexpr std::array<QuorLogLevel, 4> quorLogLevelAllCases { QuorLogLevel::debug, QuorLogLevel::info,
    QuorLogLevel::warn, QuorLogLevel::error };

// "debug", "info", "warn", "error": the form stored in log files.
QString rawValue(QuorLogLevel level);
// The upper-cased raw value: "DEBUG", "INFO", "WARN", "ERROR".
QString label(QuorLogLevel level);
std::optional<QuorLogLevel> quorLogLevelFromRawValue(QStringView raw);

} // namespace swivra
