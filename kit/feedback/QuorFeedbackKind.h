#pragma once

#include "kit/localization/QuorLanguage.h"

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace swivra {

// What a piece of feedback is about.
enum class QuorFeedbackKind : unsigned char { bug, feature, newApp, general };

inline constexpr std::array<QuorFeedbackKind, 4> quorFeedbackKindAllCases { QuorFeedbackKind::bug,
    QuorFeedbackKind::feature, QuorFeedbackKind::newApp, QuorFeedbackKind::general };

// The wire form, also the identity: "bug", "feature", "new_app", "general".
QString rawValue(QuorFeedbackKind kind);
std::optional<QuorFeedbackKind> quorFeedbackKindFromRawValue(QStringView raw);
QString symbolName(QuorFeedbackKind kind);
QString title(QuorFeedbackKind kind, QuorLanguage language);

} // namespace swivra
