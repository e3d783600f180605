#include "kit/localization/GraphemeText.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace swivra {

namespace {

// Below U+0300 every code unit is a character of its own, except a CR LF pair; that covers the
// Latin texts of the interface without running the boundary finder.
bool isOneUnitPerCharacter(QStringView text)
{
    char16_t previous = 0;
    for (QChar c : text) {
        if (c.unicode() >= 0x300 || (previous == u'\r' && c == u'\n'))
            return false;
        previous = c.unicode();
    }
    return true;
}

} // namespace

GraphemeText::GraphemeText(QStringView text)
    : view(text)
{
    if (isOneUnitPerCharacter(text))
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    boundaries.append(0);
    while (finder.toNextBoundary() > 0)
        boundaries.append(finder.position());
    if (boundaries.last() != text.size())
        boundaries.append(text.size());
}

QStringView GraphemeText::first(qsizetype characters) const
{
    if (characters >= count())
        return view;
    return view.first(boundaries.isEmpty() ? characters : boundaries[characters]);
}

QStringView GraphemeText::last(qsizetype characters) const
{
    if (characters >= count())
        return view;
    const qsizetype start = boundaries.isEmpty() ? view.size() - characters : boundaries[count() - characters];
    return view.sliced(start);
}

bool GraphemeText::isBoundary(qsizetype offset) const
{
    if (offset < 0 || offset > view.size())
        return false;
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
    for (qsizetype at = range.indexOf(piece, from); at >= 0; at = range.indexOf(piece, at + 1)) {
        if (isBoundary(at) && isBoundary(at + piece.size()))
            return at;
    }
    return -1;
}

} // namespace swivra
