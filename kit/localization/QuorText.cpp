/*
 * Forwards every quorText() call to the shared store's resolve(), with the arguments reordered.
 */
#include "kit/localization/QuorText.h"

#include "kit/localization/QuorLocalizationStore.h"

namespace swivra {

QString quorText(const QString &en, const QString &tr, const std::optional<QString> &key, QuorLanguage language)
{
    return QuorLocalizationStore::shared().resolve(key, en, tr, language);
}

} // namespace swivra
