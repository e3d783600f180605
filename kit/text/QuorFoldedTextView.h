#pragma once

#include <QStringView>

namespace swivra {

// A folded text (see QuorFoldedText) held elsewhere: its units, where each character's fold starts
// and whether the source went on past the limits. Lets a store keep many folds end to end in one
// buffer and match them without a QuorFoldedText each. Valid while that storage is.
class QuorFoldedTextView
{
public:
    QuorFoldedTextView() = default;
    // `starts` holds characters + 1 unit offsets (the last is `size`), or is null when every
    // character folded to exactly one unit.
    QuorFoldedTextView(
        const char16_t *units, qsizetype size, const qsizetype *starts, qsizetype characters, bool truncated)
        : units(units)
        , size(size)
        , starts(starts)
        , characters(characters)
        , truncated(truncated)
    { }

    QStringView text() const { return QStringView(units, size); }
    bool isEmpty() const { return size == 0; }
    // In characters of the source.
    qsizetype length() const { return characters; }
    bool isTruncated() const { return truncated; }
    bool hasSingleUnitCharacters() const { return starts == nullptr; }
    // The unit offset in text() where a character's fold starts; length() gives text().size().
    qsizetype characterStart(qsizetype index) const { return starts ? starts[index] : index; }
    QStringView character(qsizetype index) const
    {
        return text().sliced(characterStart(index), characterStart(index + 1) - characterStart(index));
    }
    // The index of the character whose fold starts at a unit offset of text() (length() at its
    // end), or -1 when the offset falls inside a character's fold.
    qsizetype characterStartingAt(qsizetype unitOffset) const;

private:
    const char16_t *units = nullptr;
    qsizetype size = 0;
    const qsizetype *starts = nullptr;
    qsizetype characters = 0;
    bool truncated = false;
};

} // namespace swivra
