/*
 * Builds FSE decoding tables from symbol frequencies for the literal stream and the L, M and D
 * value streams. Each state gets the symbol owning it, its bit count and a delta; value tables
 * also carry the symbol's extra-bit count and base from a ValueCoding.
 */
#include "kit/localization/lzfse/FseDecodingTables.h"

#include <bit>

namespace swivra {

namespace lzfse {

namespace {

constexpr std::array<uint8_t, lSymbols> lExtraBits { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 5, 8 };
constexpr std::array<uint32_t, lSymbols> lBase { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 28, 60 };
constexpr std::array<uint8_t, mSymbols> mExtraBits { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 5, 8, 11 };
constexpr std::array<uint32_t, mSymbols> mBase { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 24, 56,
    312 };

constexpr std::array<uint8_t, dSymbols> makeDExtraBits()
{
    std::array<uint8_t, dSymbols> bits {};
    for (int s = 0; s < dSymbols; ++s)
        bits[s] = uint8_t(s >> 2);
    return bits;
}

// Symbols 0 to 3 are their own base; each later base is the previous one plus the previous
// symbol's range, giving 4, 6, 8, 10, 12, 16 for symbols 4 to 9.
constexpr std::array<uint32_t, dSymbols> makeDBase()
{
    constexpr auto bits = makeDExtraBits();
    std::array<uint32_t, dSymbols> base {};
    for (int s = 0; s < dSymbols; ++s)
        base[s] = s < 4 ? uint32_t(s) : base[s - 1] + (uint32_t(1) << bits[s - 1]);
    return base;
}

constexpr auto dExtraBits = makeDExtraBits();
constexpr auto dBase = makeDBase();
// Fails the build if the generated tables change the top of symbol 63's range.
static_assert(dBase[63] + (1u << dExtraBits[63]) - 1 == 262139);

bool fitsStates(std::span<const uint16_t> freq, size_t stateCount)
{
    size_t total = 0;
    for (uint16_t f : freq)
        total += f;
    // Each unit of frequency claims one state, so a larger total would write past the table.
    return total <= stateCount;
}

// Walks the owned states in order, giving each the symbol that owns it, its bit count and its
// delta. The frequencies must fit the states.
template<typename Visit> void forEachOwnedState(std::span<const uint16_t> freq, int stateCount, Visit &&visit)
{
    // The state count is treated as a power of two, whose trailing zeros give its log2.
    const int log2States = std::countr_zero(unsigned(stateCount));
    int state = 0;
    for (size_t symbol = 0; symbol < freq.size(); ++symbol) {
        const int f = freq[symbol];
        if (f == 0)
            continue;
        const int k = log2States - (std::bit_width(unsigned(f)) - 1);
        // Example with 16 states and f = 3: k = 3 and j0 = 1, so the first state reads 3 bits with
        // delta 8, and the next two read 2 bits with deltas 0 and 4.
        const int j0 = (2 * stateCount >> k) - f;
        for (int j = 0; j < f; ++j, ++state) {
            if (j < j0)
                visit(state, int(symbol), k, ((f + j) << k) - stateCount);
            else
                visit(state, int(symbol), k - 1, (j - j0) << (k - 1));
        }
    }
}

} // namespace

const ValueCoding &lValueCoding()
{
    static const ValueCoding coding { lExtraBits, lBase };
    return coding;
}

const ValueCoding &mValueCoding()
{
    static const ValueCoding coding { mExtraBits, mBase };
    return coding;
}

const ValueCoding &dValueCoding()
{
    static const ValueCoding coding { dExtraBits, dBase };
    return coding;
}

bool buildLiteralTable(std::span<const uint16_t, literalSymbols> freq, LiteralDecodeTable &table)
{
    if (!fitsStates(freq, literalStates))
        return false;
    // States left unowned when the total is below the count stay zero-filled.
    table = {};
    forEachOwnedState(freq, literalStates, [&table](int state, int symbol, int nbits, int delta) {
        table[state] = { uint8_t(nbits), uint8_t(symbol), uint16_t(delta) };
    });
    return true;
}

bool buildValueTable(std::span<const uint16_t> freq, const ValueCoding &coding, std::span<ValueDecodeEntry> table)
{
    if (freq.size() != coding.base.size() || !fitsStates(freq, table.size()))
        return false;
    for (auto &entry : table)
        entry = {};
    forEachOwnedState(freq, int(table.size()), [&](int state, int symbol, int nbits, int delta) {
        const uint8_t extra = coding.extraBits[symbol];
        // The first field adds the symbol's extra bits to the state bits; the second keeps the
        // extra count alone.
        table[state] = { uint8_t(nbits + extra), extra, uint16_t(delta), coding.base[symbol] };
    });
    return true;
}

} // namespace lzfse

} // namespace swivra
