#pragma once

#include <QtEndian>
#include <cstdint>
#include <optional>

namespace swivra {

namespace lzfse {

// Reads an FSE payload from its end towards its start. The payload is one little-endian number
// holding 8 * size + bits meaningful bits (bits in -8...0: the top -bits bits of the last byte are
// padding and must be zero); each read takes the bits just below the cursor, highest first.
//
// Only bytes inside [begin, end) are ever touched. `valid` bits sit at the low end of `acc`; with
// `pos` the first byte not yet loaded, the cursor is 8 * (pos - begin) + valid.
class BackwardBitReader
{
public:
    static std::optional<BackwardBitReader> create(const uint8_t *begin, const uint8_t *end, int bits)
    {
        if (bits > 0 || bits < -8)
            return std::nullopt;
        if (begin == end) {
            if (bits != 0)
                return std::nullopt;
            return BackwardBitReader(begin, end);
        }
        if (bits < 0 && (end[-1] >> (8 + bits)) != 0)
            return std::nullopt;
        BackwardBitReader reader(begin, end);
        reader.refill();
        reader.valid += bits; // the padding is zero and on top, so dropping it needs no masking
        return reader;
    }

    // Tops the window up to at least 56 bits, or to every remaining bit near the payload's start.
    void refill()
    {
        if (valid >= 56)
            return;
        const int bytes = (63 - valid) >> 3;
        if (pos - begin >= 8) {
            const uint64_t word = qFromLittleEndian<quint64>(pos - 8);
            pos -= bytes;
            acc = (acc << (8 * bytes)) | (word >> (64 - 8 * bytes));
            valid += 8 * bytes;
            return;
        }
        for (int i = 0; i < bytes && pos > begin; ++i) {
            acc = (acc << 8) | *--pos;
            valid += 8;
        }
    }

    // True when `count` more bits are in the window. After refill() the window holds at least 56
    // bits unless the payload is nearly used up, so callers may check a group of reads at once.
    bool has(int count) const { return count <= valid; }

    // The next `count` bits (0...32); has(count) must hold.
    uint32_t read(int count)
    {
        valid -= count;
        return uint32_t((acc >> valid) & ((uint64_t(1) << count) - 1));
    }

    // Bits not yet read.
    int64_t remainingBits() const { return 8 * int64_t(pos - begin) + valid; }

private:
    BackwardBitReader(const uint8_t *begin, const uint8_t *end)
        : begin(begin)
        , pos(end)
    { }

    const uint8_t *begin = nullptr;
    const uint8_t *pos = nullptr;
    uint64_t acc = 0;
    int valid = 0;
};

} // namespace lzfse

} // namespace swivra
