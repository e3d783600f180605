#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace swivra {

namespace lzfse {

// The decoded bytes of a whole stream, in one contiguous buffer so that matches can reach back
// across blocks. The buffer always keeps `slack` writable bytes past its capacity, which lets the
// copy loops move whole 16-byte chunks and overshoot the end of a copy; the overshoot is
// overwritten by the next copy or cut off at the end.
class LzfseOutput
{
public:
    static constexpr qsizetype slack = 32;

    explicit LzfseOutput(qsizetype limit)
        : limit(std::max<qsizetype>(limit, 0))
    { }

    qsizetype size() const { return length; }
    qsizetype remainingAllowed() const { return limit - length; }

    // Room for `additional` more bytes, growing the buffer geometrically; false when that would
    // pass the caller's limit.
    bool reserve(qsizetype additional)
    {
        if (additional > limit - length)
            return false;
        if (additional > capacity - length)
            grow(additional);
        return true;
    }

    // Room for about `expected` more bytes in one step, as far as the limit allows; a block's
    // announced size is only a hint, so this never fails and never passes the limit.
    void prepare(qsizetype expected)
    {
        const qsizetype wanted = std::min(expected, limit - length);
        if (wanted > capacity - length)
            grow(wanted);
    }

    uint8_t *begin() { return base; }
    uint8_t *end() { return base + length; }
    // End of the reserved room (the slack lies beyond it).
    uint8_t *capacityEnd() { return base + capacity; }
    void setEnd(uint8_t *newEnd) { length = newEnd - base; }

    void append(const uint8_t *bytes, qsizetype count)
    {
        std::memcpy(base + length, bytes, size_t(count));
        length += count;
    }

    QByteArray take()
    {
        buffer.truncate(length);
        base = nullptr;
        capacity = length = 0;
        return std::move(buffer);
    }

private:
    void grow(qsizetype additional)
    {
        const qsizetype newCapacity = std::max(length + additional, std::min(limit, capacity * 2));
        buffer.resize(newCapacity + slack);
        base = reinterpret_cast<uint8_t *>(buffer.data());
        capacity = newCapacity;
    }

    QByteArray buffer;
    uint8_t *base = nullptr;
    qsizetype capacity = 0;
    qsizetype length = 0;
    qsizetype limit = 0;
};

// Appends `length` bytes that repeat the output `distance` bytes back, exactly as a forward
// byte-by-byte copy would (so a distance shorter than the length repeats a pattern). The caller
// guarantees 1 <= distance <= bytes before `dst`, and `length` + LzfseOutput::slack writable
// bytes at `dst`.
inline void copyMatch(uint8_t *dst, size_t distance, size_t length)
{
    const uint8_t *src = dst - distance;
    uint8_t *const stop = dst + length;
    if (distance >= 16) {
        // Each chunk reads bytes that are already final, since it stays `distance` behind.
        while (dst < stop) {
            std::memcpy(dst, src, 16);
            dst += 16;
            src += 16;
        }
    } else if (distance >= 8) {
        while (dst < stop) {
            std::memcpy(dst, src, 8);
            dst += 8;
            src += 8;
        }
    } else {
        // A short period: copy from the pattern's start in chunks that double each time; every
        // chunk length is a multiple of the period, so source and destination never overlap.
        while (dst < stop) {
            const size_t chunk = std::min(size_t(stop - dst), size_t(dst - src));
            std::memcpy(dst, src, chunk);
            dst += chunk;
        }
    }
}

// Copies `length` bytes that do not overlap the destination, in 16-byte chunks; both sides need
// `length` rounded up to 16 bytes of readable and writable room.
inline void copyLiterals(uint8_t *dst, const uint8_t *src, size_t length)
{
    uint8_t *const stop = dst + length;
    while (dst < stop) {
        std::memcpy(dst, src, 16);
        dst += 16;
        src += 16;
    }
}

} // namespace lzfse

} // namespace swivra
