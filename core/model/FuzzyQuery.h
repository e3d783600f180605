#pragma once

#include "core/model/FoldedText.h"

#include <QLocale>
#include <QStringView>
#include <optional>
#include <utility>
#include <vector>

namespace swivra {

// A search query folded once and scored against many targets, the way the switcher ranks windows
// while the user types. Scores, higher is better: 1000 for equal text, 760–860 for a prefix,
// 500–770 for a substring (higher at a word start and nearer the front), 560 when every
// space-separated word occurs, 10 and up for a subsequence (rewarding runs and word starts), 100
// for a blank query; nothing when the target does not match. Lengths, offsets and positions count
// user-perceived characters of the folded texts.
//
// A FuzzyQuery keeps a scratch buffer for folding targets, so one instance serves one thread at
// a time; score(const FoldedText &) does not touch it.
class FuzzyQuery
{
public:
    explicit FuzzyQuery(QStringView query, FoldedText::Casing casing = FoldedText::casingFor(QLocale()));

    FoldedText::Casing casing() const { return foldCasing; }
    // The query as folded: blank when nothing but white space and marks was typed.
    const FoldedText &folded() const { return query; }

    std::optional<int> score(QStringView target);
    // For a target folded with this query's casing.
    std::optional<int> score(const FoldedText &target) const;

    // False when a text with these units cannot match, because it lacks one of the query's.
    bool mayMatch(const FoldedText::UnitSet &units) const
    {
        return !(requiredUnits[0] & ~units[0]) && !(requiredUnits[1] & ~units[1]);
    }

    // The characters after which a word starts: space, "-", "_", ".", "/" and ":".
    static bool isWordSeparator(QChar c);

private:
    FoldedText query;
    FoldedText::Casing foldCasing;
    // Unit ranges (start, size) in query.text() of the space-separated words.
    std::vector<std::pair<qsizetype, qsizetype>> words;
    // The query's units other than spaces: every way of matching needs all of them in the target.
    FoldedText::UnitSet requiredUnits {};
    FoldedText scratch;
};

} // namespace swivra
