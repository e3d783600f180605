/*
 * Turns a refused pack into an English or Turkish sentence picked by quorText() for the given
 * language, with the file named in it.
 */
#include "kit/localization/QuorLocalizationPackError.h"

#include "kit/localization/QuorText.h"

#include <QFileInfo>

namespace swivra {

QString QuorLocalizationPackError::message(QuorLanguage language) const
{
    // Only the file name, not its folder, appears in the sentence.
    const QString name = QFileInfo(path).fileName();
    switch (kind) {
    case Kind::fileRead:
        return quorText(QStringLiteral("The translation pack “%1” could not be read."),
            QStringLiteral("“%1” çeviri paketi okunamadı."), language)
            .arg(name);
    case Kind::lzfseDecompression:
        return quorText(QStringLiteral("The translation pack “%1” could not be decompressed."),
            QStringLiteral("“%1” çeviri paketinin sıkıştırması açılamadı."), language)
            .arg(name);
    case Kind::jsonDecoding:
        return quorText(QStringLiteral("The translation pack “%1” does not contain valid translations."),
            QStringLiteral("“%1” çeviri paketi geçerli çeviriler içermiyor."), language)
            .arg(name);
    }
    // Reached only for a kind value outside the three listed cases.
    return QString();
}

} // namespace swivra
