#include "core/model/FuzzyQuery.h"

#include <algorithm>
#include <climits>

namespace swivra {

namespace {

constexpr int blankQueryScore = 100;
constexpr int exactScore = 1000;
constexpr int prefixScore = 860;
constexpr qsizetype prefixPenaltyCap = 100;
constexpr int boundarySubstringScore = 770;
constexpr int innerSubstringScore = 680;
constexpr qsizetype substringPenaltyCap = 180;
constexpr int allWordsScore = 560;
constexpr int subsequenceBase = 260;
constexpr int subsequenceRunWeight = 28;
constexpr int subsequenceBoundaryWeight = 20;
constexpr qsizetype subsequenceLatePenaltyCap = 120;
constexpr int subsequenceFloor = 10;

bool startsWord(const FoldedText &text, qsizetype index)
{
    if (index == 0)
        return true;
    const QStringView previous = text.character(index - 1);
    return previous.size() == 1 && FuzzyQuery::isWordSeparator(previous.front());
}

// The first occurrence of needle in haystack at or after from, in UTF-16 units, or -1. Titles are
// short and queries shorter: a plain scan for the first unit, then a comparison of the rest, costs
// less here than the set-up of a general or vectorised search.
qsizetype findUnits(QStringView haystack, QStringView needle, qsizetype from)
{
    const char16_t *units = haystack.utf16();
    const char16_t *wanted = needle.utf16();
    const qsizetype wantedSize = needle.size();
    const qsizetype lastStart = haystack.size() - wantedSize;
    for (qsizetype at = from; at <= lastStart; ++at) {
        if (units[at] == wanted[0] && std::equal(wanted + 1, wanted + wantedSize, units + at + 1))
            return at;
    }
    return -1;
}

// The character index of the first occurrence of needle in text that begins and ends on
// character boundaries, or -1.
qsizetype findWhole(const FoldedText &text, QStringView needle)
{
    const QStringView haystack = text.text();
    for (qsizetype from = 0;;) {
        const qsizetype unit = findUnits(haystack, needle, from);
        if (unit < 0)
            return -1;
        const qsizetype start = text.characterStartingAt(unit);
        if (start >= 0 && text.characterStartingAt(unit + needle.size()) >= 0)
            return start;
        from = unit + 1;
    }
}

// A folded text seen as a row of UTF-16 units, for texts whose every unit is a character.
struct UnitRow
{
    QStringView text;
    qsizetype length() const { return text.size(); }
    QChar at(qsizetype index) const { return text[index]; }
    qsizetype find(QChar c, qsizetype from) const
    {
        const qsizetype size = text.size();
        for (qsizetype index = from; index < size; ++index) {
            if (text[index] == c)
                return index;
        }
        return -1;
    }
    bool startsWordAt(qsizetype index) const { return index == 0 || FuzzyQuery::isWordSeparator(text[index - 1]); }
};

// A folded text seen as a row of user-perceived characters.
struct CharacterRow
{
    const FoldedText &text;
    qsizetype length() const { return text.length(); }
    QStringView at(qsizetype index) const { return text.character(index); }
    qsizetype find(QStringView c, qsizetype from) const
    {
        for (qsizetype index = from; index < text.length(); ++index) {
            if (text.character(index) == c)
                return index;
        }
        return -1;
    }
    bool startsWordAt(qsizetype index) const { return startsWord(text, index); }
};

// Greedy left-to-right subsequence match: each query character at its first occurrence after
// the previous match, scoring the longest run of adjacent matches, the matches that start a word,
// and how late the first match comes.
template<typename Row> std::optional<int> matchSubsequence(const Row &query, const Row &target)
{
    const qsizetype queryLength = query.length();
    const qsizetype targetLength = target.length();
    qsizetype position = 0, run = 0, longestRun = 0, boundaryHits = 0, firstPosition = -1;
    for (qsizetype index = 0; index < queryLength; ++index) {
        const auto c = query.at(index);
        if (position >= targetLength)
            return std::nullopt;
        if (target.at(position) != c) {
            position = target.find(c, position + 1);
            if (position < 0)
                return std::nullopt;
            run = 0;
        }
        if (target.startsWordAt(position))
            ++boundaryHits;
        longestRun = std::max(longestRun, ++run);
        if (firstPosition < 0)
            firstPosition = position;
        ++position;
    }
    const qint64 score = qint64(subsequenceBase) + qint64(subsequenceRunWeight) * longestRun
        + qint64(subsequenceBoundaryWeight) * boundaryHits - std::min(2 * firstPosition, subsequenceLatePenaltyCap);
    return int(std::clamp<qint64>(score, subsequenceFloor, INT_MAX));
}

} // namespace

FuzzyQuery::FuzzyQuery(QStringView text, FoldedText::Casing casing)
    : query(text, casing)
    , foldCasing(casing)
{
    const QStringView folded = query.text();
    qsizetype wordStart = 0;
    const qsizetype length = query.length();
    for (qsizetype index = 0; index <= length; ++index) {
        const bool atEnd = index == length;
        if (!atEnd && query.character(index) != u" ")
            continue;
        const qsizetype unit = atEnd ? folded.size() : query.character(index).data() - folded.data();
        if (unit > wordStart)
            words.emplace_back(wordStart, unit - wordStart);
        wordStart = unit + 1;
    }
    for (const QChar c : folded) {
        if (c != u' ')
            FoldedText::addUnit(requiredUnits, c.unicode());
    }
}

bool FuzzyQuery::isWordSeparator(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'-':
    case u'_':
    case u'.':
    case u'/':
    case u':':
        return true;
    default:
        return false;
    }
}

std::optional<int> FuzzyQuery::score(QStringView target)
{
    scratch.assign(target, foldCasing);
    return score(scratch);
}

std::optional<int> FuzzyQuery::score(const FoldedText &target) const
{
    if (query.isEmpty())
        return blankQueryScore;
    if (target.isEmpty())
        return std::nullopt;
    if (!mayMatch(target.units()))
        return std::nullopt;
    const QStringView queryText = query.text();
    const QStringView targetText = target.text();
    if (queryText == targetText)
        return exactScore;

    if (targetText.startsWith(queryText)) {
        const qsizetype prefixLength = target.characterStartingAt(queryText.size());
        if (prefixLength >= 0)
            return prefixScore - int(std::min(target.length() - prefixLength, prefixPenaltyCap));
    }

    if (const qsizetype offset = findWhole(target, queryText); offset >= 0) {
        const int base = startsWord(target, offset) ? boundarySubstringScore : innerSubstringScore;
        return base - int(std::min(3 * offset, substringPenaltyCap));
    }

    if (words.size() >= 2 && std::all_of(words.begin(), words.end(), [&](const auto &word) {
            return findWhole(target, queryText.mid(word.first, word.second)) >= 0;
        }))
        return allWordsScore;

    if (query.hasSingleUnitCharacters() && target.hasSingleUnitCharacters())
        return matchSubsequence(UnitRow { queryText }, UnitRow { targetText });
    return matchSubsequence(CharacterRow { query }, CharacterRow { target });
}

} // namespace swivra
