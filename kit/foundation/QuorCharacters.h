#pragma once

#include <QString>
#include <QStringView>

namespace swivra {

// Counting and cutting text by user-perceived characters (grapheme clusters), so that an emoji
// or a letter with its accents counts once and is never cut in two.
qsizetype quorCharacterCount(QStringView text);
// The first `count` characters of `text` (all of it when it is shorter).
QString quorCharacterPrefix(const QString &text, qsizetype count);

} // namespace swivra
