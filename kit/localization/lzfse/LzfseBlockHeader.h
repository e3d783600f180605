#pragma once

#include "kit/foundation/QuorResult.h"
#include "kit/localization/lzfse/FseDecodingTables.h"
#include "kit/localization/lzfse/LzfseDecoder.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace swivra {

namespace lzfse {

inline constexpr uint32_t endOfStreamMagic = 0x24787662; // "bvx$"
inline constexpr uint32_t rawBlockMagic = 0x2d787662; // "bvx-"
inline constexpr uint32_t v1BlockMagic = 0x31787662; // "bvx1"
inline constexpr uint32_t v2BlockMagic = 0x32787662; // "bvx2"
inline constexpr uint32_t lzvnBlockMagic = 0x6e787662; // "bvxn"

inline constexpr size_t v1HeaderSize = 772;
inline constexpr size_t v2FixedHeaderSize = 32;
inline constexpr uint32_t maxLiteralsPerBlock = 40000;
inline constexpr uint32_t maxMatchesPerBlock = 10000;
// Largest literal length plus largest match length of one triplet.
inline constexpr size_t maxTripletOutput = 315 + 2359;

// The header of an LZFSE block (either form), with its frequency tables.
struct LzfseBlockHeader
{
    uint32_t nRawBytes = 0;
    uint32_t nLiterals = 0;
    uint32_t nMatches = 0;
    uint32_t nLiteralPayloadBytes = 0;
    uint32_t nLmdPayloadBytes = 0;
    int32_t literalBits = 0;
    std::array<uint16_t, 4> literalState {};
    int32_t lmdBits = 0;
    uint16_t lState = 0;
    uint16_t mState = 0;
    uint16_t dState = 0;
    // Bytes from the block's first byte to its literal payload.
    uint32_t headerSize = 0;
    std::array<uint16_t, lSymbols> lFreq {};
    std::array<uint16_t, mSymbols> mFreq {};
    std::array<uint16_t, dSymbols> dFreq {};
    std::array<uint16_t, literalSymbols> literalFreq {};

    // Bytes of the whole block, header and both payloads.
    uint64_t blockSize() const { return uint64_t(headerSize) + nLiteralPayloadBytes + nLmdPayloadBytes; }

    bool operator==(const LzfseBlockHeader &) const = default;
};

// Reads and checks a header at the start of `block` (which holds every input byte from the block's
// magic number to the end of the input). On success the whole block lies inside `block`, every
// count and state is in range and the frequencies fit their tables.
QuorResult<LzfseBlockHeader, LzfseError> parseV1Header(std::span<const uint8_t> block);
QuorResult<LzfseBlockHeader, LzfseError> parseV2Header(std::span<const uint8_t> block);

// Decodes `out.size()` frequency codes of the packed header form, reading the bytes least
// significant bit first. Returns the number of bits used, or none when a code needs more bits
// than the bytes hold.
std::optional<size_t> decodeFrequencyCodes(std::span<const uint8_t> bytes, std::span<uint16_t> out);

} // namespace lzfse

} // namespace swivra
