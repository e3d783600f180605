/*
 * Decodes an LZVN block into the shared output. A compile-time table maps each instruction's first
 * byte to an opcode kind, and the kind decides the literal length, the match length and whether a
 * new distance is read. Literal bytes follow the opcode's bytes, and matches copy from output
 * already written, including earlier blocks. The distance persists between instructions. The block
 * succeeds only at an end-of-stream opcode reached after exactly the announced number of bytes.
 */
#include "kit/localization/lzfse/LzvnBlockDecoder.h"

#include <array>

namespace swivra {

namespace lzfse {

namespace {

enum class Opcode : uint8_t {
    smallDistance,
    mediumDistance,
    largeDistance,
    previousDistance,
    smallLiteral,
    largeLiteral,
    smallMatch,
    largeMatch,
    nop,
    endOfStream,
    undefined,
};

// Order matters: the special codes are tested before the low-bit patterns. For example, 0x06 would
// otherwise be previousDistance, and 0xA7 is mediumDistance rather than largeDistance. 0x46 is
// previousDistance and 0x47 is largeDistance.
constexpr Opcode classify(unsigned op)
{
    if (op == 0x06)
        return Opcode::endOfStream;
    if (op == 0x0E || op == 0x16)
        return Opcode::nop;
    if (op == 0x1E || op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E || (op >= 0x70 && op <= 0x7F)
        || (op >= 0xD0 && op <= 0xDF))
        return Opcode::undefined;
    if (op == 0xE0)
        return Opcode::largeLiteral;
    if (op > 0xE0 && op <= 0xEF)
        return Opcode::smallLiteral;
    if (op == 0xF0)
        return Opcode::largeMatch;
    if (op > 0xF0)
        return Opcode::smallMatch;
    if (op >= 0xA0 && op <= 0xBF)
        return Opcode::mediumDistance;
    if ((op & 7) == 7)
        return Opcode::largeDistance;
    if ((op & 7) == 6)
        return Opcode::previousDistance;
    return Opcode::smallDistance;
}

constexpr std::array<Opcode, 256> makeOpcodeTable()
{
    std::array<Opcode, 256> table {};
    for (unsigned op = 0; op < 256; ++op)
        table[op] = classify(op);
    return table;
}

// Precomputed so each instruction costs one index rather than a chain of tests.
constexpr auto opcodeTable = makeOpcodeTable();

// The most one payload byte can expand to: a large match, 2 bytes for 271.
constexpr uint64_t maxExpansionPerByte = 136;

} // namespace

std::optional<LzfseError> decodeLzvnBlock(std::span<const uint8_t> payload, uint32_t rawBytes, LzfseOutput &out)
{
    // Rejects raw sizes the payload could never produce before anything is allocated; a 10-byte
    // payload allows at most 1360 bytes.
    if (rawBytes == 0 || rawBytes > payload.size() * maxExpansionPerByte)
        return LzfseError::invalidPayload;
    // The whole announced size is reserved once, so no instruction has to grow the buffer.
    if (!out.reserve(rawBytes))
        return LzfseError::outputLimitExceeded;

    const uint8_t *p = payload.data();
    const uint8_t *const end = p + payload.size();
    size_t blockRemaining = rawBytes;
    size_t distance = 0; // unset
    while (p < end) {
        const size_t available = size_t(end - p);
        const unsigned op = *p;
        size_t literalLength = 0;
        size_t matchLength = 0;
        size_t fixed = 1; // opcode and operand bytes before the literal
        switch (opcodeTable[op]) {
        case Opcode::smallDistance:
            if (available < 2)
                return LzfseError::invalidPayload;
            // The top two bits give 0 to 3 literals, and bits 3 to 5 give a match of 3 to 10.
            // Example: 0x5A with p[1] = 0x10 gives 1 literal, a match of 6 and distance 2 << 8 |
            // 0x10 = 528.
            literalLength = op >> 6;
            matchLength = ((op >> 3) & 7) + 3;
            distance = (op & 7) << 8 | p[1];
            fixed = 2;
            break;
        case Opcode::mediumDistance: {
            if (available < 3)
                return LzfseError::invalidPayload;
            // Example: op 0xA9 with word 0x0105 gives 1 literal, a match of (1 << 2 | 1) + 3 = 8
            // and distance 261 >> 2 = 65.
            const unsigned word = p[1] | unsigned(p[2]) << 8;
            literalLength = (op >> 3) & 3;
            matchLength = ((op & 7) << 2 | (word & 3)) + 3;
            distance = word >> 2;
            fixed = 3;
            break;
        }
        case Opcode::largeDistance:
            if (available < 3)
                return LzfseError::invalidPayload;
            literalLength = op >> 6;
            matchLength = ((op >> 3) & 7) + 3;
            // A full 16-bit distance from the two operand bytes.
            distance = p[1] | size_t(p[2]) << 8;
            fixed = 3;
            break;
        case Opcode::previousDistance:
            literalLength = op >> 6;
            matchLength = ((op >> 3) & 7) + 3;
            break;
        case Opcode::smallLiteral:
            // 1 to 15 literals, since 0xE0 is the large form.
            literalLength = op & 15;
            break;
        case Opcode::largeLiteral:
            if (available < 2)
                return LzfseError::invalidPayload;
            // The large forms cover 16 to 271 bytes.
            literalLength = size_t(p[1]) + 16;
            fixed = 2;
            break;
        case Opcode::smallMatch:
            matchLength = op & 15;
            break;
        case Opcode::largeMatch:
            if (available < 2)
                return LzfseError::invalidPayload;
            matchLength = size_t(p[1]) + 16;
            fixed = 2;
            break;
        case Opcode::nop:
            break;
        case Opcode::endOfStream:
            // Eight bytes that must close the payload, after exactly the announced output.
            if (available != 8 || blockRemaining != 0)
                return LzfseError::invalidPayload;
            return std::nullopt;
        case Opcode::undefined:
            return LzfseError::invalidPayload;
        }
        // Every instruction but the end needs a byte after it, so the payload can still end properly.
        if (available <= fixed + literalLength)
            return LzfseError::invalidPayload;
        // Keeping within the announced size keeps every write inside the room reserved above.
        if (literalLength + matchLength > blockRemaining)
            return LzfseError::invalidPayload;
        uint8_t *dst = out.end();
        if (literalLength) {
            std::memcpy(dst, p + fixed, literalLength);
            dst += literalLength;
        }
        if (matchLength) {
            // Distance 0 means none has been set yet; the check spans the whole output, so earlier
            // blocks may be referenced.
            if (distance == 0 || distance > size_t(dst - out.begin()))
                return LzfseError::invalidPayload;
            // copyMatch may overshoot into the output's slack; the next write or the final cut
            // removes it.
            copyMatch(dst, distance, matchLength);
            dst += matchLength;
        }
        out.setEnd(dst);
        blockRemaining -= literalLength + matchLength;
        // Only literal bytes are consumed from the payload, as matches copy from the output.
        p += fixed + literalLength;
    }
    // The payload ran out without its end-of-stream instruction.
    return LzfseError::invalidPayload;
}

} // namespace lzfse

} // namespace swivra
