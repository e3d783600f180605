/*
 * Decodes one FSE-coded block into the stream's output. It builds the four tables from the
 * header's frequencies, then decodes the literal payload into the member buffer. It then decodes
 * the LMD payload as triplets, each appending l literals from that buffer and then an m-byte
 * match. Literals must be decoded first because the triplet pass reads them.
 */
#include "kit/localization/lzfse/LzfseBlockDecoder.h"

#include "kit/localization/lzfse/BackwardBitReader.h"

namespace swivra {

namespace lzfse {

namespace {

// One L, M or D value: the state's bits and the extra bits in one read. False on underflow.
inline bool decodeValue(const ValueDecodeEntry *table, uint32_t &state, BackwardBitReader &reader, uint32_t &value)
{
    const ValueDecodeEntry entry = table[state];
    if (!reader.has(entry.totalBits))
        return false;
    // Example: totalBits 5, valueBits 2, delta 8, valueBase 10 and bits 10111 (23) give state 8 +
    // (23 >> 2) = 13 and value 10 + (23 & 3) = 13; with valueBits 0 the mask is 0 and the value is
    // just valueBase.
    const uint32_t bits = reader.read(entry.totalBits);
    state = entry.delta + (bits >> entry.valueBits);
    value = entry.valueBase + (bits & ((uint32_t(1) << entry.valueBits) - 1));
    return true;
}

} // namespace

LzfseBlockDecoder::LzfseBlockDecoder()
    : literals(new uint8_t[literalBufferSize]())
{ }

std::optional<LzfseError> LzfseBlockDecoder::decode(
    const LzfseBlockHeader &header, const uint8_t *block, LzfseOutput &out)
{
    // Each header carries its own frequencies, so all tables are rebuilt per block; any builder
    // refusal reports invalidHeader.
    if (!buildLiteralTable(header.literalFreq, literalTable) || !buildValueTable(header.lFreq, lValueCoding(), lTable)
        || !buildValueTable(header.mFreq, mValueCoding(), mTable)
        || !buildValueTable(header.dFreq, dValueCoding(), dTable))
        return LzfseError::invalidHeader;
    // The literal payload starts headerSize bytes into the block, and the LMD payload follows it
    // directly.
    const uint8_t *literalPayload = block + header.headerSize;
    if (auto error = decodeLiterals(header, literalPayload))
        return error;
    return decodeTriplets(header, literalPayload + header.nLiteralPayloadBytes, out);
}

std::optional<LzfseError> LzfseBlockDecoder::decodeLiterals(const LzfseBlockHeader &header, const uint8_t *payload)
{
    auto reader = BackwardBitReader::create(payload, payload + header.nLiteralPayloadBytes, header.literalBits);
    if (!reader)
        return LzfseError::invalidPayload;
    uint32_t state[4]
        = { header.literalState[0], header.literalState[1], header.literalState[2], header.literalState[3] };
    const LiteralDecodeEntry *table = literalTable.data();
    uint8_t *lit = literals.get();
    // Whole groups of four, as the encoder pads to them; the buffer holds a rounded-up block.
    for (uint32_t i = 0; i < header.nLiterals; i += 4) {
        reader->refill();
        for (int k = 0; k < 4; ++k) {
            const LiteralDecodeEntry entry = table[state[k]];
            if (!reader->has(entry.nbits))
                return LzfseError::invalidPayload;
            // With 5 literals the loop runs at i = 0 and 4 and writes 8 bytes; the buffer's slack
            // takes the extra three.
            lit[i + k] = entry.symbol;
            // Each of the four states advances only on its own literals, so literal i + k always
            // comes from state k.
            state[k] = entry.delta + reader->read(entry.nbits);
        }
    }
    return std::nullopt;
}

std::optional<LzfseError> LzfseBlockDecoder::decodeTriplets(
    const LzfseBlockHeader &header, const uint8_t *payload, LzfseOutput &out)
{
    auto reader = BackwardBitReader::create(payload, payload + header.nLmdPayloadBytes, header.lmdBits);
    if (!reader)
        return LzfseError::invalidPayload;
    // Only a hint: with 2 matches at most 2 * 2674 = 5348 bytes are prepared, whatever nRawBytes
    // claims.
    out.prepare(qsizetype(std::min<uint64_t>(header.nRawBytes, uint64_t(header.nMatches) * maxTripletOutput)));

    uint32_t lState = header.lState;
    uint32_t mState = header.mState;
    uint32_t dState = header.dState;
    uint32_t literalPosition = 0;
    uint32_t distance = 0; // none yet: a distance of 0 is never valid once set
    const uint8_t *lit = literals.get();
    uint8_t *dst = out.end();
    uint8_t *room = out.capacityEnd();
    for (uint32_t n = 0; n < header.nMatches; ++n) {
        reader->refill();
        uint32_t l = 0;
        uint32_t m = 0;
        uint32_t d = 0;
        if (!decodeValue(lTable.data(), lState, *reader, l) || !decodeValue(mTable.data(), mState, *reader, m)
            || !decodeValue(dTable.data(), dState, *reader, d))
            return LzfseError::invalidPayload;
        // This check keeps literalPosition at or below nLiterals, so the subtraction cannot wrap.
        if (l > header.nLiterals - literalPosition)
            return LzfseError::invalidPayload;
        // A D value of 0 keeps the previous distance.
        if (d != 0)
            distance = d;
        const size_t written = size_t(dst - out.begin());
        // The match follows this triplet's literals, so it may reach into them as well as into
        // earlier output, including earlier blocks.
        if (distance == 0 || distance > written + l)
            return LzfseError::invalidPayload;
        // The end is stored before reserving because reserve measures from the current length and
        // may move the buffer. The pointers are reloaded afterwards.
        if (size_t(room - dst) < size_t(l) + m) {
            out.setEnd(dst);
            if (!out.reserve(qsizetype(l) + m))
                return LzfseError::outputLimitExceeded;
            dst = out.end();
            room = out.capacityEnd();
        }
        // Both copies may overshoot; the literal buffer and the output keep slack bytes for this,
        // and the next copy overwrites the extra.
        copyLiterals(dst, lit + literalPosition, l);
        dst += l;
        literalPosition += l;
        copyMatch(dst, distance, m);
        dst += m;
    }
    out.setEnd(dst);
    return std::nullopt;
}

} // namespace lzfse

} // namespace swivra
