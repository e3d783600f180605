#include "kit/system/Utf8ChunkAssembler.h"

#include <QStringDecoder>

namespace swivra {

namespace {

// The length of a character cut off at the end of `bytes`: its lead byte and the continuation
// bytes present, when fewer than the lead byte announces; 0 when the end is not a cut character.
qsizetype incompleteTailLength(QByteArrayView bytes)
{
    const qsizetype scan = qMin<qsizetype>(bytes.size(), 3);
    for (qsizetype present = 1; present <= scan; ++present) {
        const auto byte = quint8(bytes[bytes.size() - present]);
        if ((byte & 0xC0) == 0x80)
            continue;
        qsizetype announced = 1;
        if ((byte & 0xE0) == 0xC0)
            announced = 2;
        else if ((byte & 0xF0) == 0xE0)
            announced = 3;
        else if ((byte & 0xF8) == 0xF0)
            announced = 4;
        return announced > present ? present : 0;
    }
    return 0;
}

} // namespace

std::optional<QString> Utf8ChunkAssembler::take(QByteArrayView chunk)
{
    QByteArray bytes = pending + chunk;
    const qsizetype held = incompleteTailLength(bytes);
    pending = bytes.last(held);
    bytes.chop(held);
    if (bytes.isEmpty())
        return std::nullopt;
    // Stateless: a cut sequence counts as invalid here; ConvertInitialBom keeps a leading BOM as text.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace swivra
