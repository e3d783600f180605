#pragma once

#include "kit/localization/lzfse/FseDecodingTables.h"
#include "kit/localization/lzfse/LzfseBlockHeader.h"
#include "kit/localization/lzfse/LzfseOutput.h"

#include <memory>
#include <optional>

namespace swivra {

namespace lzfse {

// Decodes LZFSE blocks (either header form) of one stream into its output. Holds the tables and
// the literal buffer, which are rebuilt for every block.
class LzfseBlockDecoder
{
public:
    LzfseBlockDecoder();

    // `header` was checked by parseV1Header/parseV2Header against the same `block` bytes.
    std::optional<LzfseError> decode(const LzfseBlockHeader &header, const uint8_t *block, LzfseOutput &out);

private:
    std::optional<LzfseError> decodeLiterals(const LzfseBlockHeader &header, const uint8_t *payload);
    std::optional<LzfseError> decodeTriplets(const LzfseBlockHeader &header, const uint8_t *payload, LzfseOutput &out);

    // Room for a whole block's literals plus the overshoot of the chunked literal copy.
    static constexpr size_t literalBufferSize = maxLiteralsPerBlock + LzfseOutput::slack;

    std::unique_ptr<uint8_t[]> literals;
    LiteralDecodeTable literalTable {};
    LDecodeTable lTable {};
    MDecodeTable mTable {};
    DDecodeTable dTable {};
};

} // namespace lzfse

} // namespace swivra
