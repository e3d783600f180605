#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <array>
#include <vector>

namespace swivra {

// Text prepared for fuzzy matching: letters folded to one case and stripped of their diacritics
// the way the user's locale expects, white space trimmed from both ends, and indexed by
// user-perceived character (grapheme cluster), so that lengths and offsets count what the user
// sees rather than UTF-16 units.
//
// Folding is the costly part of matching, so a search folds each string once and reuses one
// FoldedText per role: assign() keeps the buffers. Text whose every UTF-16 unit is a character of
// its own, or a precomposed letter whose marks fold away (ASCII, and most letters, punctuation
// and symbols of the Basic Multilingual Plane), is folded unit by unit through a table with no
// normalisation or segmentation; anything else goes through Unicode decomposition, removal of
// nonspacing marks, case folding and grapheme segmentation. Both paths give the same result.
class FoldedText
{
public:
    // Turkish and Azerbaijani pair I with dotless ı and İ with i; every other language pairs I with i.
    enum class Casing { standard, turkic };
    static Casing casingFor(const QLocale &locale);

    FoldedText() = default;
    FoldedText(QStringView source, Casing casing) { assign(source, casing); }

    void assign(QStringView source, Casing casing);
    // The fold of first, one space and second; reuses the two folds when both are plain text.
    void assignJoined(const FoldedText &first, QStringView firstSource, const FoldedText &second,
        QStringView secondSource, Casing casing);

    QStringView text() const { return QStringView(buffer).mid(begin, end - begin); }
    bool isEmpty() const { return begin == end; }
    // In characters.
    qsizetype length() const { return singleUnitCharacters ? end - begin : qsizetype(starts.size()) - 1; }
    // Every UTF-16 unit of text() is a character of its own, so unit offsets are character offsets.
    bool hasSingleUnitCharacters() const { return singleUnitCharacters; }
    QStringView character(qsizetype index) const;
    // The index of the character starting at a unit offset of text() (length() at its end), or -1
    // when the offset falls inside a character.
    qsizetype characterStartingAt(qsizetype unitOffset) const;

    // A summary of the UTF-16 units of text(): unit u sets bit u % 128. A text whose summary lacks
    // a bit of another's cannot contain all of the other's units.
    using UnitSet = std::array<quint64, 2>;
    const UnitSet &units() const { return unitSet; }
    static void addUnit(UnitSet &set, char16_t unit) { set[(unit >> 6) & 1] |= quint64(1) << (unit & 63); }

    // The number of user-perceived characters of a string, unfolded.
    static qsizetype characterCount(QStringView text);

private:
    bool foldPlain(QStringView source, Casing casing);
    void foldUnicode(const QString &source, Casing casing);
    void trim();

    QString buffer;
    qsizetype begin = 0;
    qsizetype end = 0;
    // buffer holds the untrimmed fold of the whole source, each unit folded on its own.
    bool plainFold = true;
    bool singleUnitCharacters = true;
    // Of the whole buffer: surrounding white space only adds bits, which is safe.
    UnitSet unitSet {};
    // Without single-unit characters: the unit offset in text() where each character starts, then
    // the size of text().
    std::vector<qsizetype> starts;
};

} // namespace swivra
