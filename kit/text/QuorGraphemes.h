#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace swivra {

// User-perceived characters: the extended grapheme clusters of Unicode text segmentation, as ICU
// finds them. An emoji with its modifiers, a flag, a keycap, a letter with its accents, an Indic
// syllable or CR LF each count once and are never cut in two. Every count of characters in the
// system goes through here.

// The number of characters of a text.
qsizetype quorCharacterCount(QStringView text);
// The first `count` characters of `text` (all of it when it is shorter).
QString quorCharacterPrefix(const QString &text, qsizetype count);
// Replaces `ends` by the UTF-16 offsets at which the first `limit` characters of `text` end, in
// order; the last is text.size() when the text has no more than `limit` characters. Only the part
// of the text that those characters cover is looked at.
void quorCharacterEnds(QStringView text, qsizetype limit, std::vector<qsizetype> &ends);
// True when every UTF-16 unit of the text is a character of its own (most ASCII and much of the
// Basic Multilingual Plane), so that unit offsets are character offsets.
bool quorIsOneUnitPerCharacter(QStringView text);

} // namespace swivra
