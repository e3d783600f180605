/*
 * Decodes a whole stream by walking its blocks from the start and dispatching on each block's
 * little-endian four-byte magic. Raw, LZVN and FSE blocks all append to one LzfseOutput, so
 * matches can reach back into earlier blocks. The end-of-stream block hands back the collected
 * bytes. Any failure returns its error at once, and the partial output is dropped.
 */
#include "kit/localization/lzfse/LzfseDecoder.h"

#include "kit/localization/lzfse/LzfseBlockDecoder.h"
#include "kit/localization/lzfse/LzfseBlockHeader.h"
#include "kit/localization/lzfse/LzfseOutput.h"
#include "kit/localization/lzfse/LzvnBlockDecoder.h"

#include <QtEndian>
#include <memory>

namespace swivra {

using namespace lzfse;

QString lzfseErrorDescription(LzfseError error)
{
    switch (error) {
    case LzfseError::truncated:
        return QStringLiteral("the compressed stream is truncated");
    case LzfseError::unknownBlock:
        return QStringLiteral("the compressed stream holds an unknown block type");
    case LzfseError::invalidHeader:
        return QStringLiteral("a compressed block has an invalid header");
    case LzfseError::invalidPayload:
        return QStringLiteral("a compressed block holds corrupt data");
    case LzfseError::outputLimitExceeded:
        return QStringLiteral("the decompressed data exceeds the size limit");
    }
    // Reached only for a value outside the listed enumerators.
    return QString();
}

QuorResult<QByteArray, LzfseError> lzfseDecode(QByteArrayView input, qsizetype maxOutput)
{
    using Result = QuorResult<QByteArray, LzfseError>;
    const auto *data = reinterpret_cast<const uint8_t *>(input.data());
    const size_t size = size_t(input.size());
    // LzfseOutput clamps a negative limit to 0.
    LzfseOutput out(maxOutput);
    std::unique_ptr<LzfseBlockDecoder> fseDecoder; // made on the first LZFSE block

    size_t pos = 0;
    while (true) {
        // Every advance of pos was checked against the input, so pos never passes size and this
        // cannot wrap.
        const size_t remaining = size - pos;
        if (remaining < 4)
            return Result::failure(LzfseError::truncated);
        const uint8_t *block = data + pos;
        const std::span<const uint8_t> rest(block, remaining);
        const uint32_t magic = qFromLittleEndian<quint32>(block);
        switch (magic) {
        case endOfStreamMagic:
            // Bytes after the end-of-stream magic are ignored.
            return out.take();
        case rawBlockMagic: {
            if (remaining < 8)
                return Result::failure(LzfseError::truncated);
            const uint32_t rawBytes = qFromLittleEndian<quint32>(block + 4);
            // The subtraction is safe because remaining is at least 8 here.
            if (rawBytes > remaining - 8)
                return Result::failure(LzfseError::truncated);
            if (!out.reserve(rawBytes))
                return Result::failure(LzfseError::outputLimitExceeded);
            // An empty raw block adds nothing, and skipping append avoids copying into a buffer
            // that may not exist yet.
            if (rawBytes)
                out.append(block + 8, rawBytes);
            pos += 8 + size_t(rawBytes);
            break;
        }
        case lzvnBlockMagic: {
            if (remaining < lzvnHeaderSize)
                return Result::failure(LzfseError::truncated);
            const uint32_t rawBytes = qFromLittleEndian<quint32>(block + 4);
            const uint32_t payloadBytes = qFromLittleEndian<quint32>(block + 8);
            // The check keeps the payload, which starts right after the LZVN header, inside the
            // input.
            if (payloadBytes > remaining - lzvnHeaderSize)
                return Result::failure(LzfseError::truncated);
            if (auto error = decodeLzvnBlock(rest.subspan(lzvnHeaderSize, payloadBytes), rawBytes, out))
                return Result::failure(*error);
            pos += lzvnHeaderSize + size_t(payloadBytes);
            break;
        }
        case v1BlockMagic:
        case v2BlockMagic: {
            // Both parsers get every remaining byte and check themselves that the whole block
            // fits.
            const auto header = magic == v1BlockMagic ? parseV1Header(rest) : parseV2Header(rest);
            if (!header)
                return Result::failure(header.error());
            if (!fseDecoder)
                fseDecoder = std::make_unique<LzfseBlockDecoder>();
            if (auto error = fseDecoder->decode(*header, block, out))
                return Result::failure(*error);
            // validated proved blockSize fits in rest, so pos stays within the input.
            pos += size_t(header->blockSize());
            break;
        }
        default:
            return Result::failure(LzfseError::unknownBlock);
        }
    }
}

} // namespace swivra
