#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace swivra {

// Turns the chunks read from one output stream into the texts worth reporting live. A chunk is
// reported only when it is valid UTF-8; a chunk that is not is skipped whole. A character whose
// bytes a read split in two is held back (at most three bytes) and completed by the next chunk,
// so text never goes unreported just because of where a read happened to end.
class Utf8ChunkAssembler
{
public:
    // The text to report for this chunk, or absent (nothing complete yet, or not valid UTF-8).
    std::optional<QString> take(QByteArrayView chunk);

private:
    QByteArray pending;
};

} // namespace swivra
