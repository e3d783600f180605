/*
 * Lets QML call the kit's bilingual text choice by language code, and capitalise text by the rules
 * of a locale.
 */
#include "QuorTexts.h"

#include "kit/localization/QuorText.h"

#include <QLocale>

namespace swivra {

QString QuorTexts::text(const QString &en, const QString &tr, const QString &language) const
{
    return quorText(en, tr, QuorLanguage::fromRawValue(language).value_or(QuorLanguage::en));
}

QString QuorTexts::upperCased(const QString &text, const QString &language) const
{
    return QLocale(language).toUpper(text);
}

} // namespace swivra
