#pragma once

#include "kit/text/QuorFoldedText.h"

#include <QLocale>
#include <QStringView>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace swivra {

// A search query folded once and scored against many targets, the way the switcher ranks windows
// while the user types. Scores, higher is better: 1000 for equal text, 760–860 for a prefix,
// 500–770 for a substring (higher at a word start and nearer the front), 560 when every
// space-separated word occurs, 10 and up for a subsequence (rewarding runs and word starts), 100
// for a blank query; nothing when the target does not match. Lengths, offsets and positions count
// user-perceived characters of the texts, and a match always covers whole characters.
//
// Every step is linear in the lengths of the folded texts, which QuorFoldedText bounds: the query is
// scored on its first 64 characters, a target on its first 256.
//
// A FuzzyQuery keeps a scratch buffer for folding targets, so one instance serves one thread at
// a time; score(const QuorFoldedText &) does not touch it.
class FuzzyQuery
{
public:
    explicit FuzzyQuery(QStringView query, QuorFoldedText::Casing casing = QuorFoldedText::casingFor(QLocale()));

    QuorFoldedText::Casing casing() const { return foldCasing; }
    // The query as folded: blank when nothing but white space and marks was typed.
    const QuorFoldedText &folded() const { return query; }

    std::optional<int> score(QStringView target);
    // For a target folded with this query's casing.
    std::optional<int> score(const QuorFoldedText &target) const
    {
        if (!query.isEmpty() && !mayMatch(target.units()))
            return std::nullopt;
        return score(target.view());
    }
    // For a target folded with this query's casing and held elsewhere; a caller that keeps the
    // target's units can skip it with mayMatch() first.
    std::optional<int> score(const QuorFoldedTextView &target) const
    {
        const int points = scoreOrZero(target, nullptr);
        return points == noMatch ? std::nullopt : std::optional<int>(points);
    }

    // A summary of the pairs of adjacent units of a text: each pair sets one of 256 bits. Every pair
    // of a text that occurs in another sets its bit in the other's summary too, so a summary that
    // lacks one of the query's bits rules out every rule that looks for the query, or one of its
    // words, in one piece; only the subsequence rule is then left to try.
    using PairSet = std::array<quint64, 4>;
    static PairSet pairsOf(QStringView units);
    // The score as a plain number, for a caller that scores many targets: 0 when the target does
    // not match (a match scores at least 10). With the target's pairs, the searches that cannot
    // succeed are skipped.
    static constexpr int noMatch = 0;
    int scoreOrZero(const QuorFoldedTextView &target, const PairSet *targetPairs) const
    {
        if (query.isEmpty())
            return 100;
        if (target.isEmpty())
            return noMatch;
        return scoreCandidate(target, targetPairs);
    }
    // The highest score a subsequence match can reach; the other rules score higher or need a
    // space in the query.
    int subsequenceCeiling() const { return ceiling; }
    bool hasSpace() const { return containsSpace; }

    // Whether "name title" (a name, a space and a title, folded together) can score above `best`,
    // the higher of the name's and the title's own scores. Without a space in the query, every match
    // in it lies within the name or within the title, and scores no more there than in that text
    // alone, except:
    // - a subsequence that starts in the name and ends in the title (the name then holds the
    //   query's first unit), which scores at most subsequenceCeiling();
    // - the query at the start of the title, which the title alone scores as a prefix (as low as
    //   760 for a long title) and the joined text as a substring at a word start after the name
    //   (up to 764 after a name of one character).
    bool joinedMayScoreHigher(int best, const QuorFoldedText::UnitSet &nameUnits, qsizetype nameLength) const
    {
        if (containsSpace || query.isEmpty())
            return true;
        if (best < ceiling && ((firstUnit[0] & nameUnits[0]) || (firstUnit[1] & nameUnits[1])))
            return true;
        const int titleStartAfterName
            = wordStartSubstringScore - 3 * int(std::min<qsizetype>(nameLength + 1, substringOffsetCap));
        return best >= lowestPrefixScore && best < titleStartAfterName;
    }
    // A prefix scores 760 to 860; a substring at a word start 770 less three for each character
    // before it, up to 60 characters.
    static constexpr int lowestPrefixScore = 760;
    static constexpr int wordStartSubstringScore = 770;
    static constexpr qsizetype substringOffsetCap = 60;

    // False when a text with these units cannot match, because it lacks one of the query's.
    bool mayMatch(const QuorFoldedText::UnitSet &units) const
    {
        return !(requiredUnits[0] & ~units[0]) && !(requiredUnits[1] & ~units[1]);
    }

    // The characters after which a word starts: space, "-", "_", ".", "/" and ":".
    static bool isWordSeparator(QChar c)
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

private:
    __extension__ typedef unsigned __int128 Mask;

    int scoreCandidate(const QuorFoldedTextView &target, const PairSet *targetPairs) const;
    static bool covers(const PairSet &set, const PairSet &subset)
    {
        return !(subset[0] & ~set[0]) && !(subset[1] & ~set[1]) && !(subset[2] & ~set[2]) && !(subset[3] & ~set[3]);
    }
    // The score of equal text, a prefix or a substring, or noMatch.
    int scoreWhole(const QuorFoldedTextView &target) const;
    bool hasEveryWord(const QuorFoldedTextView &target) const;

    QuorFoldedText query;
    QuorFoldedText::Casing foldCasing;
    // The query's failure function for a linear-time search: failure[i] is the length of the
    // longest proper prefix of its first i + 1 units that also ends there.
    std::vector<qsizetype> failure;
    // The distinct space-separated words, laid end to end, searched for all at once by shifting a
    // bit per unit of them (they fit: the query has at most 128 units). Bit b stands for unit b.
    // Space-separated pieces, repeats included.
    int pieceCount = 0;
    bool containsSpace = false;
    Mask wordStarts = 0;
    Mask wordEnds = 0;
    std::array<Mask, 128> asciiWordUnits {};
    std::vector<std::pair<char16_t, Mask>> otherWordUnits;
    // The length in units of the word ending at each bit of wordEnds.
    std::array<quint8, 128> wordLengthEndingAt {};
    // The query's units other than spaces: every way of matching needs all of them in the target.
    QuorFoldedText::UnitSet requiredUnits {};
    // The query's first unit, and the subsequence ceiling.
    QuorFoldedText::UnitSet firstUnit {};
    int ceiling = 0;
    // The pairs of the whole query, and those within its words.
    PairSet queryPairs {};
    PairSet wordPairs {};
    QuorFoldedText scratch;
};

} // namespace swivra
