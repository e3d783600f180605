#pragma once

#include "kit/text/QuorFoldedText.h"

#include <QLocale>
#include <QStringView>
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
        if (query.isEmpty())
            return 100;
        if (target.isEmpty())
            return std::nullopt;
        return scoreCandidate(target);
    }
    // The highest score a subsequence match can reach; the other rules score higher or need a
    // space in the query.
    int subsequenceCeiling() const;
    bool hasSpace() const { return containsSpace; }

    // False when a text with these units cannot match, because it lacks one of the query's.
    bool mayMatch(const QuorFoldedText::UnitSet &units) const
    {
        return !(requiredUnits[0] & ~units[0]) && !(requiredUnits[1] & ~units[1]);
    }

    // The characters after which a word starts: space, "-", "_", ".", "/" and ":".
    static bool isWordSeparator(QChar c);

private:
    __extension__ typedef unsigned __int128 Mask;

    std::optional<int> scoreCandidate(const QuorFoldedTextView &target) const;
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
    QuorFoldedText scratch;
};

} // namespace swivra
