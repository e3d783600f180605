#pragma once

#include "kit/foundation/QuorResult.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace swivra {

// Why a stream could not be decoded. Every failure of the decoder is one of these values;
// nothing is thrown and nothing partial is returned.
enum class LzfseError {
    // The input ends before the end-of-stream block (at a block boundary or inside a block).
    truncated,
    // A block starts with four bytes that name no known block type.
    unknownBlock,
    // A block header holds a value out of range or an undecodable frequency table.
    invalidHeader,
    // The compressed data of a block is inconsistent with its header or with the output so far.
    invalidPayload,
    // The stream decodes to more bytes than the caller allows.
    outputLimitExceeded,
};

// A short English description for logs and error details.
QString lzfseErrorDescription(LzfseError error);

// Decodes a complete LZFSE stream (any number of raw, LZVN and LZFSE v1/v2 blocks, ended by the
// end-of-stream block; bytes after it are ignored).
//
// The input is treated as hostile: every header field and table is checked before use, no read
// or write leaves the buffers, and no more than `maxOutput` bytes are ever produced or allocated
// (a negative limit counts as 0). Safe to call from any thread; it keeps no state between calls.
QuorResult<QByteArray, LzfseError> lzfseDecode(QByteArrayView input, qsizetype maxOutput);

} // namespace swivra
