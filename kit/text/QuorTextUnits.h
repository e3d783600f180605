#pragma once

// What the text module knows about single UTF-16 units, worked out with ICU on first use and kept
// for the life of the process. Internal to kit/text.

#include <QtGlobal>

namespace swivra {

namespace QuorTextUnits {

// The unit is a character of its own whatever its neighbours: its grapheme cluster break property
// is Other, Control or LF (CR pairs with LF; marks, joiners, prepended letters and Hangul jamo
// join their neighbours), and it is no surrogate.
constexpr quint32 standsAlone = 1u << 16;
// Folded on its own (standard casing) the unit gives exactly the one unit in the low 16 bits.
constexpr quint32 foldsToOne = 1u << 17;

// The properties of a unit of the Basic Multilingual Plane; safe on any thread.
quint32 properties(char16_t unit);

inline bool isStandalone(char16_t unit)
{
    if (unit < 0x80)
        return unit != u'\r';
    return (properties(unit) & standsAlone) != 0;
}

} // namespace QuorTextUnits

#include <string>

namespace QuorTextUnits {

// Appends the fold of one character (or any text) to `out`: canonical decomposition, full case
// folding (ß gives ss, ﬁ gives fi), decomposition again, and every nonspacing mark dropped, so
// that accents fold away and composed and decomposed letters fold alike. With `dotlessIAsI`, ı
// folds like i.
void appendFold(const char16_t *units, qsizetype size, bool dotlessIAsI, std::u16string &out);

} // namespace QuorTextUnits

} // namespace swivra
