#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace swivra {

// A text seen as user-perceived characters (grapheme clusters), the unit in which template
// weights, bucket keys and length checks are counted: "é" written as e + combining accent is one
// character, and a piece of text only matches where it starts and ends on character boundaries.
// Holds a view: the text must outlive it.
class GraphemeText
{
public:
    explicit GraphemeText(QStringView text);

    QStringView text() const { return view; }
    // Number of characters.
    qsizetype count() const { return boundaries.isEmpty() ? view.size() : boundaries.size() - 1; }
    // The first or last `characters` characters (all of them when there are fewer).
    QStringView first(qsizetype characters) const;
    QStringView last(qsizetype characters) const;
    // True when `offset` (in UTF-16 code units, 0...size) falls between two characters.
    bool isBoundary(qsizetype offset) const;
    // True when the text starts or ends with `piece`, ending or starting on a character boundary.
    bool startsWith(QStringView piece) const;
    bool endsWith(QStringView piece) const;
    // The first occurrence of `piece` inside [from, to) that starts and ends on character boundaries,
    // as a code-unit offset; -1 when there is none.
    qsizetype indexOf(QStringView piece, qsizetype from, qsizetype to) const;

    // Number of characters of a text.
    static qsizetype countOf(QStringView text) { return GraphemeText(text).count(); }

private:
    QStringView view;
    // Offsets of every boundary, 0 and size included; empty when every code unit is a character.
    QList<qsizetype> boundaries;
};

} // namespace swivra
