#include "core/model/FuzzyQuery.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace swivra {

namespace {

constexpr int exactScore = 1000;
constexpr int prefixScore = 860;
constexpr qsizetype prefixPenaltyCap = 100;
constexpr int boundarySubstringScore = FuzzyQuery::wordStartSubstringScore;
constexpr int innerSubstringScore = 680;
constexpr qsizetype substringPenaltyCap = 3 * FuzzyQuery::substringOffsetCap;
constexpr int allWordsScore = 560;
constexpr int subsequenceBase = 260;
constexpr int subsequenceRunWeight = 28;
constexpr int subsequenceBoundaryWeight = 20;
constexpr qsizetype subsequenceLatePenaltyCap = 120;
constexpr int subsequenceFloor = 10;
static_assert(prefixScore - prefixPenaltyCap == FuzzyQuery::lowestPrefixScore);

// The bit of a pair of adjacent units in a pair summary: a multiplicative hash, whose top eight
// bits spread the pairs of letters of one script over all 256.
unsigned pairBit(char16_t first, char16_t second)
{
    return (quint32(first) * 0x9E3779B1u + quint32(second) * 0x85EBCA6Bu) >> 24;
}

void addPairs(FuzzyQuery::PairSet &set, QStringView units)
{
    const char16_t *data = units.utf16();
    for (qsizetype at = 1; at < units.size(); ++at) {
        const unsigned bit = pairBit(data[at - 1], data[at]);
        set[bit >> 6] |= quint64(1) << (bit & 63);
    }
}

bool startsWord(const QuorFoldedTextView &text, qsizetype index)
{
    if (index == 0)
        return true;
    const QStringView previous = text.character(index - 1);
    return previous.size() == 1 && FuzzyQuery::isWordSeparator(previous.front());
}

bool coversWholeCharacters(const QuorFoldedTextView &text, qsizetype unitStart, qsizetype unitEnd)
{
    return text.hasSingleUnitCharacters()
        || (text.characterStartingAt(unitStart) >= 0 && text.characterStartingAt(unitEnd) >= 0);
}

// The character index of the first occurrence of needle in text that covers whole characters, or
// -1. Knuth–Morris–Pratt: no unit of the text is looked at more than twice, whatever the two hold;
// away from partial matches it is a plain scan for the needle's first unit.
qsizetype findWhole(const QuorFoldedTextView &text, QStringView needle, const std::vector<qsizetype> &failure)
{
    const char16_t *units = text.text().utf16();
    const char16_t *wanted = needle.utf16();
    const qsizetype size = text.text().size();
    const qsizetype wantedSize = needle.size();
    qsizetype matched = 0;
    for (qsizetype at = 0; at < size; ++at) {
        if (matched == 0) {
            while (at <= size - wantedSize && units[at] != wanted[0])
                ++at;
            if (at > size - wantedSize)
                return -1;
        } else {
            while (matched > 0 && units[at] != wanted[matched])
                matched = failure[size_t(matched - 1)];
        }
        if (units[at] == wanted[matched])
            ++matched;
        if (matched == wantedSize) {
            const qsizetype start = at + 1 - wantedSize;
            if (coversWholeCharacters(text, start, at + 1))
                return text.characterStartingAt(start);
            matched = failure[size_t(matched - 1)];
        }
    }
    return -1;
}

// A folded text seen as a row of UTF-16 units, for texts whose every character is one unit.
struct UnitRow
{
    QStringView text;
    qsizetype length() const { return text.size(); }
    char16_t at(qsizetype index) const { return text.utf16()[index]; }
    // The number of characters from index that match c (1), or 0.
    qsizetype matchAt(qsizetype index, char16_t c) const { return at(index) == c ? 1 : 0; }
    // The first index after from where c matches, or -1.
    qsizetype find(char16_t c, qsizetype from) const
    {
        const char16_t *units = text.utf16();
        const qsizetype size = text.size();
        for (qsizetype index = from; index < size; ++index) {
            if (units[index] == c)
                return index;
        }
        return -1;
    }
    bool startsWordAt(qsizetype index) const
    {
        return index == 0 || FuzzyQuery::isWordSeparator(QChar(text.utf16()[index - 1]));
    }
};

// A folded text seen as a row of characters. A query character matches the shortest stretch of
// whole target characters whose folds, end to end, equal its fold: "ß" matches "ss" and "ß", but
// "s" matches neither half of "ß".
struct CharacterRow
{
    QuorFoldedTextView text;
    qsizetype length() const { return text.length(); }
    QStringView at(qsizetype index) const { return text.character(index); }
    qsizetype matchAt(qsizetype index, QStringView c) const
    {
        const qsizetype start = text.characterStart(index);
        const QStringView units = text.text();
        if (units.size() - start < c.size() || units[start] != c.front() || units.sliced(start, c.size()) != c)
            return 0;
        const qsizetype end = text.characterStartingAt(start + c.size());
        return end < 0 ? 0 : end - index;
    }
    qsizetype find(QStringView c, qsizetype from) const
    {
        for (qsizetype index = from; index < text.length(); ++index) {
            if (matchAt(index, c))
                return index;
        }
        return -1;
    }
    bool startsWordAt(qsizetype index) const { return startsWord(text, index); }
};

// Greedy left-to-right subsequence match: each query character at its first match after the
// previous one, scoring the longest run of adjacent matches, the matches that start a word, and
// how late the first match comes.
template<typename Row> int matchSubsequence(const Row &query, const Row &target)
{
    const qsizetype queryLength = query.length();
    const qsizetype targetLength = target.length();
    qsizetype position = 0, run = 0, longestRun = 0, boundaryHits = 0, firstPosition = -1;
    for (qsizetype index = 0; index < queryLength; ++index) {
        const auto c = query.at(index);
        if (position >= targetLength)
            return FuzzyQuery::noMatch;
        qsizetype width = target.matchAt(position, c);
        if (!width) {
            position = target.find(c, position + 1);
            if (position < 0)
                return FuzzyQuery::noMatch;
            width = target.matchAt(position, c);
            run = 0;
        }
        if (target.startsWordAt(position))
            ++boundaryHits;
        longestRun = std::max(longestRun, ++run);
        if (firstPosition < 0)
            firstPosition = position;
        position += width;
    }
    const qint64 score = qint64(subsequenceBase) + qint64(subsequenceRunWeight) * longestRun
        + qint64(subsequenceBoundaryWeight) * boundaryHits - std::min(2 * firstPosition, subsequenceLatePenaltyCap);
    return int(std::clamp<qint64>(score, subsequenceFloor, INT_MAX));
}

} // namespace

FuzzyQuery::FuzzyQuery(QStringView text, QuorFoldedText::Casing casing)
    : query(text, casing, QuorFoldedText::queryLimits)
    , foldCasing(casing)
{
    const QStringView folded = query.text();
    const qsizetype size = folded.size();

    failure.assign(size_t(size), 0);
    for (qsizetype at = 1, matched = 0; at < size; ++at) {
        while (matched > 0 && folded[at] != folded[matched])
            matched = failure[size_t(matched - 1)];
        if (folded[at] == folded[matched])
            ++matched;
        failure[size_t(at)] = matched;
    }

    // Words end at characters that fold to a space.
    std::vector<QStringView> distinct;
    qsizetype wordStart = 0;
    const qsizetype length = query.length();
    for (qsizetype index = 0; index <= length; ++index) {
        const bool atEnd = index == length;
        if (!atEnd && query.character(index) != u" ")
            continue;
        const qsizetype unit = query.characterStart(index);
        const QStringView word = folded.sliced(wordStart, unit - wordStart);
        if (!word.isEmpty()) {
            ++pieceCount;
            if (std::find(distinct.begin(), distinct.end(), word) == distinct.end())
                distinct.push_back(word);
        }
        wordStart = atEnd ? unit : query.characterStart(index + 1);
    }
    addPairs(queryPairs, folded);
    for (const QStringView word : distinct)
        addPairs(wordPairs, word);

    int bit = 0;
    for (const QStringView word : distinct) {
        wordStarts |= Mask(1) << bit;
        for (const QChar c : word) {
            const char16_t unit = c.unicode();
            if (unit < 0x80) {
                asciiWordUnits[unit] |= Mask(1) << bit;
            } else {
                auto found = std::find_if(otherWordUnits.begin(), otherWordUnits.end(),
                    [unit](const auto &entry) { return entry.first == unit; });
                if (found == otherWordUnits.end())
                    otherWordUnits.emplace_back(unit, Mask(1) << bit);
                else
                    found->second |= Mask(1) << bit;
            }
            ++bit;
        }
        wordEnds |= Mask(1) << (bit - 1);
        wordLengthEndingAt[size_t(bit - 1)] = quint8(word.size());
    }
    std::sort(otherWordUnits.begin(), otherWordUnits.end());

    for (const QChar c : folded) {
        if (c != u' ')
            QuorFoldedText::addUnit(requiredUnits, c.unicode());
        else
            containsSpace = true;
    }
    if (!folded.isEmpty())
        QuorFoldedText::addUnit(firstUnit, folded.front().unicode());
    ceiling = subsequenceBase + (subsequenceRunWeight + subsequenceBoundaryWeight) * int(query.length());
}

FuzzyQuery::PairSet FuzzyQuery::pairsOf(QStringView units)
{
    PairSet set {};
    addPairs(set, units);
    return set;
}

std::optional<int> FuzzyQuery::score(QStringView target)
{
    scratch.assign(target, foldCasing);
    return score(scratch);
}

// Shift-and over the words laid end to end: after each target unit, bit b is set when the
// units of a word up to unit b end there. One pass finds every word.
bool FuzzyQuery::hasEveryWord(const QuorFoldedTextView &target) const
{
    const char16_t *units = target.text().utf16();
    const qsizetype size = target.text().size();
    Mask state = 0;
    Mask found = 0;
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t unit = units[at];
        Mask unitBits = 0;
        if (unit < 0x80) {
            unitBits = asciiWordUnits[unit];
        } else {
            const auto entry = std::lower_bound(otherWordUnits.begin(), otherWordUnits.end(), unit,
                [](const auto &item, char16_t value) { return item.first < value; });
            if (entry != otherWordUnits.end() && entry->first == unit)
                unitBits = entry->second;
        }
        state = ((state << 1) | wordStarts) & unitBits;
        Mask ended = state & wordEnds & ~found;
        while (ended) {
            const quint64 low = quint64(ended);
            const int bit = low ? std::countr_zero(low) : 64 + std::countr_zero(quint64(ended >> 64));
            const Mask endBit = Mask(1) << bit;
            ended &= ~endBit;
            if (coversWholeCharacters(target, at + 1 - wordLengthEndingAt[size_t(bit)], at + 1))
                found |= endBit;
        }
        if (found == wordEnds)
            return true;
    }
    return false;
}

int FuzzyQuery::scoreCandidate(const QuorFoldedTextView &target, const PairSet *targetPairs) const
{
    const QuorFoldedTextView queryView = query.view();
    const QStringView queryText = queryView.text();
    const QStringView targetText = target.text();
    // Equal text, a prefix and a substring all hold the query in one piece.
    if (!targetPairs || covers(*targetPairs, queryPairs)) {
        if (const int found = scoreWhole(target); found != noMatch)
            return found;
    }
    if (pieceCount >= 2 && (!targetPairs || covers(*targetPairs, wordPairs)) && hasEveryWord(target))
        return allWordsScore;

    if (queryView.hasSingleUnitCharacters() && target.hasSingleUnitCharacters())
        return matchSubsequence(UnitRow { queryText }, UnitRow { targetText });
    return matchSubsequence(CharacterRow { queryView }, CharacterRow { target });
}

int FuzzyQuery::scoreWhole(const QuorFoldedTextView &target) const
{
    const QuorFoldedTextView queryView = query.view();
    const QStringView queryText = queryView.text();
    const QStringView targetText = target.text();
    const bool startsWithQuery
        = targetText.size() >= queryText.size() && std::equal(queryText.begin(), queryText.end(), targetText.begin());
    if (startsWithQuery && queryText.size() == targetText.size() && !queryView.isTruncated() && !target.isTruncated())
        return exactScore;

    if (startsWithQuery) {
        const qsizetype prefixLength = target.characterStartingAt(queryText.size());
        if (prefixLength >= 0)
            return prefixScore - int(std::min(target.length() - prefixLength, prefixPenaltyCap));
    }

    if (const qsizetype offset = findWhole(target, queryText, failure); offset >= 0) {
        const int base = startsWord(target, offset) ? boundarySubstringScore : innerSubstringScore;
        return base - int(std::min(3 * offset, substringPenaltyCap));
    }
    return noMatch;
}

} // namespace swivra
