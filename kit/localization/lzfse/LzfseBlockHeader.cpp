/*
 * Reads the two LZFSE block header forms into one LzfseBlockHeader. In the first form every field
 * and frequency is a plain little-endian word at a fixed offset. In the second, the fields are
 * packed into three 64-bit words, and the frequencies follow as variable-length codes decoded by
 * decodeFrequencyCodes. Both parsers end in validated, whose range checks let the block decoder
 * index its tables and payloads with header values directly.
 */
#include "kit/localization/lzfse/LzfseBlockHeader.h"

#include <QtEndian>
#include <algorithm>

namespace swivra {

namespace lzfse {

namespace {

using HeaderResult = QuorResult<LzfseBlockHeader, LzfseError>;

// The width must be below 64 for the mask; bitsOf(word, 60, 3) yields bits 60 to 62.
uint64_t bitsOf(uint64_t word, int first, int width)
{
    return (word >> first) & ((uint64_t(1) << width) - 1);
}

// Reads N 16-bit little-endian values from 2N bytes, which the caller must have checked exist.
template<size_t N> void readFrequencies(const uint8_t *at, std::array<uint16_t, N> &freq)
{
    for (size_t i = 0; i < N; ++i)
        freq[i] = qFromLittleEndian<quint16>(at + 2 * i);
}

size_t frequencySum(std::span<const uint16_t> freq)
{
    size_t total = 0;
    for (uint16_t f : freq)
        total += f;
    return total;
}

// The checks both forms share, once the fields are read.
HeaderResult validated(const LzfseBlockHeader &header, size_t available)
{
    // blockSize sums in 64 bits, so three large 32-bit sizes cannot wrap past this check.
    if (header.blockSize() > available)
        return HeaderResult::failure(LzfseError::truncated);
    // These limits keep a block's literals inside the decoder's fixed literal buffer.
    if (header.nLiterals > maxLiteralsPerBlock || header.nMatches > maxMatchesPerBlock)
        return HeaderResult::failure(LzfseError::invalidHeader);
    // Initial states index the decoding tables directly, so each must be below its table's state
    // count.
    for (uint16_t state : header.literalState) {
        if (state >= literalStates)
            return HeaderResult::failure(LzfseError::invalidHeader);
    }
    if (header.lState >= lStates || header.mState >= mStates || header.dState >= dStates)
        return HeaderResult::failure(LzfseError::invalidHeader);
    // A table builder refuses sums above its state count, so such headers are rejected here as
    // invalidHeader.
    if (frequencySum(header.lFreq) > lStates || frequencySum(header.mFreq) > mStates
        || frequencySum(header.dFreq) > dStates || frequencySum(header.literalFreq) > literalStates)
        return HeaderResult::failure(LzfseError::invalidHeader);
    if (header.literalBits < -8 || header.literalBits > 0 || header.lmdBits < -8 || header.lmdBits > 0)
        return HeaderResult::failure(LzfseError::invalidHeader);
    // The LMD stream always ends with at least 8 bytes that the decoder never consumes.
    if (header.nLmdPayloadBytes < (header.lmdBits == 0 ? 7u : 8u))
        return HeaderResult::failure(LzfseError::invalidHeader);
    return header;
}

// Code length and value of the frequency code that starts the bits `x` (next bit lowest).
// The 8- and 14-bit codes carry their value in the bits after the first four.
struct FrequencyCode
{
    uint8_t length;
    uint8_t value;
};

// The first zero bit decides the length, e.g. x = 10110 gives length 2, value 1. x = 01011 gives
// length 5, value 4 + 1 + 2 * 0 = 5. Low bits 0111 give 8, and 1111 gives 14.
constexpr FrequencyCode frequencyCodeFor(unsigned x)
{
    if ((x & 1) == 0)
        return { 2, uint8_t((x >> 1) & 1) };
    if ((x & 2) == 0)
        return { 3, uint8_t(2 + ((x >> 2) & 1)) };
    if ((x & 4) == 0)
        return { 5, uint8_t(4 + ((x >> 3) & 1) + 2 * ((x >> 4) & 1)) };
    return { uint8_t((x & 8) == 0 ? 8 : 14), 0 };
}

} // namespace

std::optional<size_t> decodeFrequencyCodes(std::span<const uint8_t> bytes, std::span<uint16_t> out)
{
    const size_t totalBits = 8 * bytes.size();
    size_t used = 0;
    size_t next = 0; // next byte to load
    uint32_t acc = 0; // upcoming bits, next bit lowest
    int valid = 0;
    for (uint16_t &freq : out) {
        // Bits past the end read as zero here; a code that would need them is refused below.
        while (valid <= 24) {
            acc |= uint32_t(next < bytes.size() ? bytes[next] : 0) << valid;
            ++next;
            valid += 8;
        }
        const FrequencyCode code = frequencyCodeFor(acc);
        // A code counts only if it lies wholly inside the bytes; zero padding past the end is
        // never accepted as data.
        if (used + code.length > totalBits)
            return std::nullopt;
        // Example: low byte 10100111 has low bits 0111, so the code is 8 bits long and the
        // frequency is 8 + 1010 = 18. The 14-bit form yields 24 to 1047.
        if (code.length == 8)
            freq = uint16_t(8 + ((acc >> 4) & 0xF));
        else if (code.length == 14)
            freq = uint16_t(24 + ((acc >> 4) & 0x3FF));
        else
            freq = code.value;
        acc >>= code.length;
        valid -= code.length;
        used += code.length;
    }
    return used;
}

HeaderResult parseV1Header(std::span<const uint8_t> block)
{
    // v1HeaderSize covers every fixed read below; the literal frequencies end at byte 770.
    if (block.size() < v1HeaderSize)
        return HeaderResult::failure(LzfseError::truncated);
    const uint8_t *p = block.data();
    const auto u32 = [p](size_t offset) { return qFromLittleEndian<quint32>(p + offset); };
    const auto u16 = [p](size_t offset) { return qFromLittleEndian<quint16>(p + offset); };
    LzfseBlockHeader header;
    header.nRawBytes = u32(4);
    // The payload total at offset 8 is informational; the two payload sizes below are what count.
    header.nLiterals = u32(12);
    header.nMatches = u32(16);
    header.nLiteralPayloadBytes = u32(20);
    header.nLmdPayloadBytes = u32(24);
    // Reinterpreting as signed turns a stored 0xFFFFFFF9 into -7.
    header.literalBits = qint32(u32(28));
    for (size_t i = 0; i < 4; ++i)
        header.literalState[i] = u16(32 + 2 * i);
    header.lmdBits = qint32(u32(40));
    header.lState = u16(44);
    header.mState = u16(46);
    header.dState = u16(48);
    header.headerSize = v1HeaderSize;
    readFrequencies(p + 50, header.lFreq);
    readFrequencies(p + 90, header.mFreq);
    readFrequencies(p + 130, header.dFreq);
    readFrequencies(p + 258, header.literalFreq);
    return validated(header, block.size());
}

HeaderResult parseV2Header(std::span<const uint8_t> block)
{
    // The fixed part holds the raw size at offset 4 and three 64-bit words at offsets 8, 16 and
    // 24.
    if (block.size() < v2FixedHeaderSize)
        return HeaderResult::failure(LzfseError::truncated);
    const uint8_t *p = block.data();
    const uint64_t p0 = qFromLittleEndian<quint64>(p + 8);
    const uint64_t p1 = qFromLittleEndian<quint64>(p + 16);
    const uint64_t p2 = qFromLittleEndian<quint64>(p + 24);
    LzfseBlockHeader header;
    header.nRawBytes = qFromLittleEndian<quint32>(p + 4);
    header.nLiterals = uint32_t(bitsOf(p0, 0, 20));
    header.nLiteralPayloadBytes = uint32_t(bitsOf(p0, 20, 20));
    header.nMatches = uint32_t(bitsOf(p0, 40, 20));
    // A 3-bit field minus 7 gives -7 to 0, e.g. a stored 3 becomes -4.
    header.literalBits = int32_t(bitsOf(p0, 60, 3)) - 7;
    for (int i = 0; i < 4; ++i)
        header.literalState[i] = uint16_t(bitsOf(p1, 10 * i, 10));
    header.nLmdPayloadBytes = uint32_t(bitsOf(p1, 40, 20));
    header.lmdBits = int32_t(bitsOf(p1, 60, 3)) - 7;
    // headerSize includes the frequency codes, so it also locates the literal payload.
    header.headerSize = uint32_t(bitsOf(p2, 0, 32));
    header.lState = uint16_t(bitsOf(p2, 32, 10));
    header.mState = uint16_t(bitsOf(p2, 42, 10));
    header.dState = uint16_t(bitsOf(p2, 52, 10));

    if (header.headerSize < v2FixedHeaderSize)
        return HeaderResult::failure(LzfseError::invalidHeader);
    if (header.headerSize > block.size())
        return HeaderResult::failure(LzfseError::truncated);
    // With no code bytes all frequencies stay zero.
    if (header.headerSize > v2FixedHeaderSize) {
        std::array<uint16_t, lSymbols + mSymbols + dSymbols + literalSymbols> freq {};
        const auto codes = block.subspan(v2FixedHeaderSize, header.headerSize - v2FixedHeaderSize);
        const auto usedBits = decodeFrequencyCodes(codes, freq);
        // Every byte of the tables must be used, with fewer than 8 bits left in the last one.
        if (!usedBits || (*usedBits + 7) / 8 != codes.size())
            return HeaderResult::failure(LzfseError::invalidHeader);
        // The 360 decoded frequencies are laid out in order L, M, D, literal and are split into
        // the four tables in that order.
        auto at = freq.begin();
        for (std::span<uint16_t> table : { std::span<uint16_t>(header.lFreq), std::span<uint16_t>(header.mFreq),
                 std::span<uint16_t>(header.dFreq), std::span<uint16_t>(header.literalFreq) }) {
            std::copy(at, at + table.size(), table.begin());
            at += table.size();
        }
    }
    return validated(header, block.size());
}

} // namespace lzfse

} // namespace swivra
