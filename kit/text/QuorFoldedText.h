#pragma once

#include "kit/text/QuorFoldedTextView.h"

#include <QByteArrayView>
#include <QLocale>
#include <QStringView>
#include <array>
#include <string>
#include <vector>

namespace swivra {

// Text prepared for matching the way users expect a search to ignore case and accents: every
// user-perceived character (see QuorGraphemes.h) of the source folded on its own, by canonical
// decomposition, full case folding (ß and ss, ﬁ and fi, Σ, ς and σ fold alike) and removal of
// nonspacing marks (é folds to e), with white space trimmed from both ends.
//
// A character may fold to several UTF-16 units (ß to "ss") or to none (a lone accent, which is
// then left out); lengths and offsets count the source's characters, and every character keeps
// the range of units its fold occupies, so a match can be held to whole characters and its
// position told in characters.
//
// Only the first `characters` characters of the source are folded, and no more than `units`
// folded units: matching work is then bounded whatever the length of a title or of pasted text.
// One object serves repeated folds: assign() keeps its buffers.
class QuorFoldedText
{
public:
    // Turkish and Azerbaijani write i and ı, İ and I as two letters, but a search typed on a
    // Turkish keyboard must find text written either way, and titles mix Turkish with English:
    // under turkic casing ı folds like i as well (İ, I, ı and i all fold to i). Standard casing
    // folds I and İ to i and keeps ı apart.
    enum class Casing { standard, turkic };
    static Casing casingFor(const QLocale &locale);

    struct Limits
    {
        qsizetype characters;
        qsizetype units;
    };
    // Window titles, application names and identifiers: longer than any title a card can show,
    // and well past the point where every score's length and offset penalties stop growing.
    static constexpr Limits targetLimits { 256, 1024 };
    // What a user types, or pastes, as a search.
    static constexpr Limits queryLimits { 64, 128 };

    QuorFoldedText() = default;
    QuorFoldedText(QStringView source, Casing casing, Limits limits = targetLimits) { assign(source, casing, limits); }
    void assign(QStringView source, Casing casing, Limits limits = targetLimits);
    // The same for UTF-8 (malformed bytes read as replacement characters), with no conversion for
    // ASCII.
    void assignUtf8(QByteArrayView source, Casing casing, Limits limits = targetLimits);

    QStringView text() const { return QStringView(buffer.data(), qsizetype(buffer.size())); }
    bool isEmpty() const { return buffer.empty(); }
    // In characters of the source.
    qsizetype length() const { return singleUnit ? qsizetype(buffer.size()) : qsizetype(starts.size()) - 1; }
    // The source went on past the limits.
    bool isTruncated() const { return truncated; }
    // Every character folded to exactly one unit, so unit offsets of text() are character offsets.
    bool hasSingleUnitCharacters() const { return singleUnit; }
    // The unit offset in text() where a character's fold starts; length() gives text().size().
    qsizetype characterStart(qsizetype index) const { return singleUnit ? index : starts[size_t(index)]; }
    QStringView character(qsizetype index) const
    {
        return text().sliced(characterStart(index), characterStart(index + 1) - characterStart(index));
    }
    // The index of the character whose fold starts at a unit offset of text() (length() at its
    // end), or -1 when the offset falls inside a character's fold.
    qsizetype characterStartingAt(qsizetype unitOffset) const { return view().characterStartingAt(unitOffset); }
    // Valid until the next assign() or the end of this object.
    QuorFoldedTextView view() const
    {
        return QuorFoldedTextView(
            buffer.data(), qsizetype(buffer.size()), singleUnit ? nullptr : starts.data(), length(), truncated);
    }

    // A summary of the units of text(): unit u sets bit u % 128. A text whose summary lacks a bit
    // of another's cannot contain all of the other's units.
    using UnitSet = std::array<quint64, 2>;
    const UnitSet &units() const { return unitSet; }
    static constexpr void addUnit(UnitSet &set, char16_t unit) { set[(unit >> 6) & 1] |= quint64(1) << (unit & 63); }

private:
    // False when the character's fold would pass the unit limit; then nothing is appended.
    bool appendCharacter(QStringView character, bool dotlessIAsI, Limits limits);
    // Folds UTF-8 whose characters, up to the limits, are each one unit of the Basic Multilingual
    // Plane that folds to one unit (most titles that are not plain ASCII: accented letters, dashes,
    // most scripts), decoding and folding in one pass. False at anything else (a character of
    // several units or folds, bytes that are not UTF-8, a byte order mark), with the fold left
    // unfinished for the general path to redo.
    bool assignSimpleUtf8(const unsigned char *bytes, qsizetype size, bool dotlessIAsI, Limits limits);
    void trimEnd();
    void summarise();

    std::u16string buffer;
    // Every character folded to one unit; otherwise starts holds where each character's fold
    // starts in buffer, then buffer's size.
    bool singleUnit = true;
    std::vector<qsizetype> starts;
    qsizetype characters = 0;
    bool truncated = false;
    UnitSet unitSet {};
};

} // namespace swivra
