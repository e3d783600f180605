#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace swivra {

namespace lzfse {

// One state of the literal table: the byte it stands for and how to reach the next state.
struct LiteralDecodeEntry
{
    uint8_t nbits = 0;
    uint8_t symbol = 0;
    uint16_t delta = 0;
};

// One state of an L, M or D table. `totalBits` = state bits + extra bits, read in one go: the high
// `totalBits - valueBits` bits select the next state, the low `valueBits` bits add to `valueBase`.
struct ValueDecodeEntry
{
    uint8_t totalBits = 0;
    uint8_t valueBits = 0;
    uint16_t delta = 0;
    uint32_t valueBase = 0;
};

inline constexpr int literalStates = 1024;
inline constexpr int lStates = 64;
inline constexpr int mStates = 64;
inline constexpr int dStates = 256;
inline constexpr int lSymbols = 20;
inline constexpr int mSymbols = 20;
inline constexpr int dSymbols = 64;
inline constexpr int literalSymbols = 256;

using LiteralDecodeTable = std::array<LiteralDecodeEntry, literalStates>;
using LDecodeTable = std::array<ValueDecodeEntry, lStates>;
using MDecodeTable = std::array<ValueDecodeEntry, mStates>;
using DDecodeTable = std::array<ValueDecodeEntry, dStates>;

// The symbols' value coding: value = base[symbol] + an unsigned number of extraBits[symbol] bits.
struct ValueCoding
{
    std::span<const uint8_t> extraBits;
    std::span<const uint32_t> base;
};
const ValueCoding &lValueCoding();
const ValueCoding &mValueCoding();
const ValueCoding &dValueCoding();

// Build a table from symbol frequencies. Every state is defined: states that no symbol owns (when
// the frequencies sum to less than the state count) decode symbol 0 with no bits and lead to
// state 0. False, with the table untouched, when the frequencies sum to more than the state count.
bool buildLiteralTable(std::span<const uint16_t, literalSymbols> freq, LiteralDecodeTable &table);
bool buildValueTable(std::span<const uint16_t> freq, const ValueCoding &coding, std::span<ValueDecodeEntry> table);

} // namespace lzfse

} // namespace swivra
