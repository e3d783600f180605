#pragma once

#include "kit/localization/QuorLanguage.h"

#include <QString>
#include <optional>

namespace swivra {

// Resolves a user-visible text written in English and Turkish for a language: custom overrides
// first, then English or Turkish directly, then the language's catalog (and its fallback
// parent's), then English. Never fails; safe from any thread.
QString quorText(const QString &en, const QString &tr, const std::optional<QString> &key, QuorLanguage language);

// The form application code uses: no localization key.
inline QString quorText(const QString &en, const QString &tr, QuorLanguage language)
{
    return quorText(en, tr, std::nullopt, language);
}

} // namespace swivra
