/*
 * Wraps a text view with the offsets of its grapheme-cluster boundaries, computed once from
 * quorCharacterEnds, and answers counting, slicing and matching questions in characters. When
 * every code unit is its own character the offset list stays empty and each method falls back to
 * plain code-unit arithmetic.
 */
#include "kit/localization/GraphemeText.h"

#include "kit/text/QuorGraphemes.h"

#include <algorithm>
#include <vector>

namespace swivra {

GraphemeText::GraphemeText(QStringView text)
    : view(text)
{
    if (quorIsOneUnitPerCharacter(text))
        return;
    std::vector<qsizetype> ends;
    quorCharacterEnds(text, text.size(), ends);
    boundaries.reserve(qsizetype(ends.size()) + 1);
    boundaries.append(0);
    for (const qsizetype end : ends)
        boundaries.append(end);
}

QStringView GraphemeText::first(qsizetype characters) const
{
    if (characters >= count())
        return view;
    // boundaries[characters] is the code-unit offset where character number `characters` starts,
    // i.e. the end of the first `characters`.
    return view.first(boundaries.isEmpty() ? characters : boundaries[characters]);
}

QStringView GraphemeText::last(qsizetype characters) const
{
    if (characters >= count())
        return view;
    // For 2 of 5 characters, boundaries[3] is where the fourth character starts.
    const qsizetype start = boundaries.isEmpty() ? view.size() - characters : boundaries[count() - characters];
    return view.sliced(start);
}

bool GraphemeText::isBoundary(qsizetype offset) const
{
    if (offset < 0 || offset > view.size())
        return false;
    // binary_search relies on boundaries being in ascending order.
    return boundaries.isEmpty() || std::binary_search(boundaries.cbegin(), boundaries.cend(), offset);
}

bool GraphemeText::startsWith(QStringView piece) const
{
    return view.startsWith(piece) && isBoundary(piece.size());
}

bool GraphemeText::endsWith(QStringView piece) const
{
    return view.endsWith(piece) && isBoundary(view.size() - piece.size());
}

qsizetype GraphemeText::indexOf(QStringView piece, qsizetype from, qsizetype to) const
{
    const QStringView range = view.first(to);
    // Retries from at + 1, so an occurrence that splits a character does not hide a later one that
    // lies on boundaries.
    for (qsizetype at = range.indexOf(piece, from); at >= 0; at = range.indexOf(piece, at + 1)) {
        if (isBoundary(at) && isBoundary(at + piece.size()))
            return at;
    }
    return -1;
}

} // namespace swivra
