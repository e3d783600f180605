#include "QuorTexts.h"

#include "kit/localization/QuorText.h"

namespace swivra {

QString QuorTexts::text(const QString &en, const QString &tr, const QString &language) const
{
    return quorText(en, tr, QuorLanguage::fromRawValue(language).value_or(QuorLanguage::en));
}

} // namespace swivra
