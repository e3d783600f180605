// The LZFSE decoder on arbitrary bytes. The first two bytes choose the output limit
// (1 KiB steps up to 64 MiB); the rest is the stream.
#include "kit/localization/lzfse/LzfseDecoder.h"

#include <cstdint>
#include <cstdlib>

using namespace swivra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const qsizetype limit = (qsizetype(data[0] | data[1] << 8) + 1) * 1024;
    const QByteArrayView stream(data + 2, qsizetype(size - 2));
    const auto decoded = lzfseDecode(stream, limit);
    if (!decoded)
        return 0;
    if (decoded->size() > limit)
        std::abort();
    // A stream that decodes does so again with exactly enough room, and not with one byte less.
    const auto exact = lzfseDecode(stream, decoded->size());
    if (!exact || *exact != *decoded)
        std::abort();
    if (decoded->size() > 0) {
        const auto tooSmall = lzfseDecode(stream, decoded->size() - 1);
        if (tooSmall || tooSmall.error() != LzfseError::outputLimitExceeded)
            std::abort();
    }
    return 0;
}
