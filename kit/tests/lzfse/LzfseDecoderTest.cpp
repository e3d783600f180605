/*
 * Tests the LZFSE decoder against fixture files, hand-written streams and damaged input, and tests
 * its parts (frequency codes, value tables, the backward bit reader) directly. Helpers split a
 * well-formed stream into its blocks by their magic, and rewrite a packed-header block into the
 * plain-header form so that both header forms get decoded. Refused input is checked against the
 * exact LzfseError it must produce. Every decode is given an output limit, which is packLimit
 * unless the test is about the limit itself.
 */
#include "kit/localization/lzfse/LzfseDecoder.h"

#include "kit/localization/lzfse/BackwardBitReader.h"
#include "kit/localization/lzfse/FseDecodingTables.h"
#include "kit/localization/lzfse/LzfseBlockHeader.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <random>

using namespace swivra;

namespace {

// Output ceiling for the tests that are not about the limit. The fixture round trips decode within
// it.
constexpr qsizetype packLimit = 64 * 1024 * 1024;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A fixture that cannot be opened is reported with its path but does not stop the test.
    // readAll then yields an empty array, so the comparison that follows fails.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QByteArray fixture(const QString &name)
{
    return readFile(QStringLiteral(SWIVRA_SHARED_DIR "/fixtures/lzfse/") + name);
}

std::span<const uint8_t> bytesOf(const QByteArray &data)
{
    return { reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()) };
}

QByteArray fromHex(const char *hex)
{
    // The spaces only make the tables below readable; they are removed before the hex is decoded.
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

const QByteArray endOfStream = QByteArrayLiteral("bvx$");

// The blocks of a well-formed stream, without its end-of-stream block.
QList<QByteArray> blocksOf(const QByteArray &stream)
{
    QList<QByteArray> blocks;
    qsizetype pos = 0;
    while (stream.mid(pos, 4) != endOfStream) {
        const auto *at = reinterpret_cast<const uint8_t *>(stream.constData()) + pos;
        const QByteArray magic = stream.mid(pos, 4);
        // Each step measures one block from its header. A "bvx-" block is 8 bytes plus the 32-bit
        // count at offset 4. A "bvxn" block is 12 bytes plus the 32-bit size at offset 8. Anything
        // else is parsed as a packed header, whose blockSize() gives the length. The parse result
        // is taken with value() and no check, so only well-formed fixtures are passed in.
        qsizetype length = 0;
        if (magic == "bvx-")
            length = 8 + qFromLittleEndian<quint32>(at + 4);
        else if (magic == "bvxn")
            length = 12 + qFromLittleEndian<quint32>(at + 8);
        else
            length = qsizetype(lzfse::parseV2Header(bytesOf(stream).subspan(size_t(pos))).value().blockSize());
        blocks.append(stream.mid(pos, length));
        pos += length;
    }
    return blocks;
}

// Rewrites a packed-header block with the plain header form, which no encoder we have writes.
QByteArray toV1Block(const QByteArray &v2Block)
{
    // The plain header is laid out as follows: raw size at 4, payload total at 8, literal and
    // match counts at 12 and 16, and the two payload sizes at 20 and 24. Then come the literal
    // bits at 28, four 16-bit literal states at 32 to 38, the lmd bits at 40, and the l, m and d
    // states at 44, 46 and 48. The frequency tables start at 50, in l, m, d, literal order. The
    // plain-header corruption test relies on these offsets.
    const auto header = lzfse::parseV2Header(bytesOf(v2Block)).value();
    QByteArray v1(lzfse::v1HeaderSize, '\0');
    auto *p = reinterpret_cast<uint8_t *>(v1.data());
    const auto u32 = [p](size_t offset, uint32_t value) { qToLittleEndian<quint32>(value, p + offset); };
    const auto u16 = [p](size_t offset, uint16_t value) { qToLittleEndian<quint16>(value, p + offset); };
    u32(0, lzfse::v1BlockMagic);
    u32(4, header.nRawBytes);
    u32(8, header.nLiteralPayloadBytes + header.nLmdPayloadBytes);
    u32(12, header.nLiterals);
    u32(16, header.nMatches);
    u32(20, header.nLiteralPayloadBytes);
    u32(24, header.nLmdPayloadBytes);
    u32(28, uint32_t(header.literalBits));
    for (size_t i = 0; i < 4; ++i)
        u16(32 + 2 * i, header.literalState[i]);
    u32(40, uint32_t(header.lmdBits));
    u16(44, header.lState);
    u16(46, header.mState);
    u16(48, header.dState);
    size_t offset = 50;
    for (std::span<const uint16_t> table :
        { std::span<const uint16_t>(header.lFreq), std::span<const uint16_t>(header.mFreq),
            std::span<const uint16_t>(header.dFreq), std::span<const uint16_t>(header.literalFreq) }) {
        for (uint16_t f : table) {
            u16(offset, f);
            offset += 2;
        }
    }
    // The payload that follows the packed header is carried over byte for byte; only the header is
    // re-encoded.
    return v1 + v2Block.mid(header.headerSize);
}

TEST(LzfseDecoder, FixturesRoundTrip)
{
    for (const char *name : { "empty", "hello", "pack-small", "pack-large", "repetitive", "random", "mixed" }) {
        SCOPED_TRACE(name);
        const QByteArray raw = fixture(QLatin1String(name) + u".raw");
        const auto decoded = lzfseDecode(fixture(QLatin1String(name) + u".lzfse"), packLimit);
        ASSERT_TRUE(decoded) << lzfseErrorDescription(decoded.error()).toStdString();
        // Comparing the sizes gives a readable message on mismatch. The contents are compared
        // through EXPECT_TRUE so that a failure does not print both whole buffers.
        EXPECT_EQ(decoded->size(), raw.size());
        EXPECT_TRUE(*decoded == raw);
    }
}

TEST(LzfseDecoder, HandWrittenStreams)
{
    struct Case
    {
        const char *name;
        QByteArray stream;
        QByteArray expected;
    };
    // Each stream ends with the end-of-stream magic, and each expected output is short enough to
    // check by eye.
    const Case cases[] = {
        { "empty raw block", fromHex("62767 82d 00000000 62767824"), QByteArray() },
        { "raw block", fromHex("6276782d 05000000 68656c6c6f 62767824"), QByteArrayLiteral("hello") },
        { "lzvn with every distance form",
            fromHex("6276786e 21000000 1c000000 e6616263646566 3806 f2 c80f58595a f5 e3646566 "
                    "0600000000000000 62767824"),
            QByteArrayLiteral("abcdefabcdefabcdefXYZabcdefabcdef") },
        { "lzvn overlapping match", fromHex("6276786e 20000000 10000000 98026162 f007 e162 0600000000000000 62767824"),
            QByteArray("ab").repeated(16) },
        // A match of the second block reaches back into the first block's output.
        { "history across blocks",
            fromHex("6276782d 05000000 68656c6c6f 6276786e 05000000 0a000000 1005 0600000000000000 62767824"),
            QByteArrayLiteral("hellohello") },
        { "bytes after the end are ignored", fromHex("6276782d 01000000 41 62767824 ffffffff"),
            QByteArrayLiteral("A") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = lzfseDecode(c.stream, packLimit);
        ASSERT_TRUE(decoded) << lzfseErrorDescription(decoded.error()).toStdString();
        EXPECT_EQ(*decoded, c.expected);
    }
}

TEST(LzfseDecoder, PlainHeaderBlocksAndMixedStreams)
{
    const QByteArray packLarge = fixture(QStringLiteral("pack-large.lzfse"));
    const QByteArray repetitive = fixture(QStringLiteral("repetitive.lzfse"));
    // value(0) takes the fixture's first block. Its header is rewritten in the plain form and the
    // end-of-stream block is appended, so the result is a complete stream again.
    const QByteArray v1PackLarge = toV1Block(blocksOf(packLarge).value(0)) + endOfStream;
    const auto fromV1 = lzfseDecode(v1PackLarge, packLimit);
    ASSERT_TRUE(fromV1);
    EXPECT_TRUE(*fromV1 == fixture(QStringLiteral("pack-large.raw")));

    // Every block type in one stream, the LZFSE blocks after output that they must not disturb.
    QByteArray stream;
    // join() concatenates the blocks without their end-of-stream blocks, so the three fixtures
    // become one stream, which then continues with the rewritten block.
    for (const char *name : { "hello", "pack-small", "repetitive" })
        stream += blocksOf(fixture(QLatin1String(name) + u".lzfse")).join();
    stream += toV1Block(blocksOf(repetitive).value(0)) + endOfStream;
    // repetitive.raw appears twice: once for its own blocks and once for its rewritten first
    // block, which must therefore decode to all of it.
    const QByteArray expected = fixture(QStringLiteral("hello.raw")) + fixture(QStringLiteral("pack-small.raw"))
        + fixture(QStringLiteral("repetitive.raw")).repeated(2);
    const auto mixed = lzfseDecode(stream, packLimit);
    ASSERT_TRUE(mixed);
    EXPECT_TRUE(*mixed == expected);
}

TEST(LzfseDecoder, EveryTruncationFails)
{
    QList<QByteArray> streams;
    for (const char *name : { "empty", "hello", "pack-small", "repetitive", "pack-large" })
        streams.append(fixture(QLatin1String(name) + u".lzfse"));
    // At this point streams.last() is pack-large, so the plain-header form of its first block is
    // cut at every length as well.
    streams.append(toV1Block(blocksOf(streams.last()).value(0)) + endOfStream);
    for (const QByteArray &stream : streams) {
        for (qsizetype length = 0; length < stream.size(); ++length) {
            // Every proper prefix, from zero bytes up to one byte short, must fail as truncated,
            // not with another error and not with a partial result.
            const auto decoded = lzfseDecode(QByteArrayView(stream).first(length), packLimit);
            ASSERT_FALSE(decoded) << "stream of " << stream.size() << " bytes cut to " << length;
            ASSERT_EQ(decoded.error(), LzfseError::truncated) << "cut to " << length;
        }
    }
}

TEST(LzfseDecoder, RandomCorruptionsNeverFault)
{
    std::mt19937 random(20240611);
    for (const char *name : { "hello", "pack-small", "pack-large", "repetitive", "random", "mixed" }) {
        SCOPED_TRACE(name);
        const QByteArray original = fixture(QLatin1String(name) + u".lzfse");
        const qsizetype rawSize = fixture(QLatin1String(name) + u".raw").size();
        // Large fixtures get fewer rounds to bound the run time: 1000 for streams above 50000
        // bytes, 3000 otherwise.
        const int rounds = original.size() > 50000 ? 1000 : 3000;
        // Counted so that, after the loop, more than a tenth of the rounds must have failed, e.g.
        // more than 300 of 3000.
        int failures = 0;
        for (int round = 0; round < rounds; ++round) {
            QByteArray corrupt = original;
            // Most damage lands in the first kilobyte, where the headers and tables are.
            const qsizetype span = (round % 2) ? std::min<qsizetype>(corrupt.size(), 1024) : corrupt.size();
            // Between one and eight edits per round. Each edit either flips a single bit or
            // replaces the byte with a random value.
            const int edits = 1 + int(random() % 8);
            for (int e = 0; e < edits; ++e) {
                const qsizetype at = qsizetype(random() % uint32_t(span));
                if (random() % 2)
                    corrupt[at] = char(corrupt[at] ^ (1 << (random() % 8)));
                else
                    corrupt[at] = char(random());
            }
            // Every fifth round the limit is about half the raw size, e.g. 501 for a 1000-byte raw
            // fixture, so the limit check also meets corrupt data. Other rounds allow four times
            // the raw size plus 1024.
            const qsizetype limit = (round % 5 == 0) ? rawSize / 2 + 1 : 4 * rawSize + 1024;
            const auto decoded = lzfseDecode(corrupt, limit);
            // A corrupt stream may still decode; the only requirement then is that its output
            // stayed within the limit.
            if (decoded)
                ASSERT_LE(decoded->size(), limit);
            else
                ++failures;
        }
        // The corruptions must reach the checks, not only the bytes no decoder looks at.
        EXPECT_GT(failures, rounds / 10);
    }
}

TEST(LzfseDecoder, HostileStreamsAreRefused)
{
    struct Case
    {
        const char *name;
        QByteArray stream;
        LzfseError expected;
    };
    // Each stream is a minimal input built to reach one check. The expected error separates input
    // that ends too early (truncated) from input that is malformed (invalidPayload, unknownBlock).
    const Case cases[] = {
        { "no input", QByteArray(), LzfseError::truncated },
        { "no end block", fromHex("6276782d 01000000 41"), LzfseError::truncated },
        { "unknown block", fromHex("62767878 00000000"), LzfseError::unknownBlock },
        { "raw block longer than the input", fromHex("6276782d ffffffff 41 62767824"), LzfseError::truncated },
        { "lzvn payload longer than the input", fromHex("6276786e 01000000 ffffff7f e141 62767824"),
            LzfseError::truncated },
        { "lzvn announcing no output", fromHex("6276786e 00000000 08000000 0600000000000000 62767824"),
            LzfseError::invalidPayload },
        { "lzvn announcing more than its payload can make",
            fromHex("6276786e ffffff00 08000000 0600000000000000 62767824"), LzfseError::invalidPayload },
        { "lzvn match before any distance", fromHex("6276786e 05000000 0a000000 e141 f4 0600000000000000 62767824"),
            LzfseError::invalidPayload },
        { "lzvn distance beyond the output", fromHex("6276786e 05000000 0a000000 1009 0600000000000000 62767824"),
            LzfseError::invalidPayload },
        { "lzvn explicit distance zero", fromHex("6276786e 06000000 0b000000 e141 1000 0600000000000000 62767824"),
            LzfseError::invalidPayload },
        { "lzvn undefined opcode", fromHex("6276786e 01000000 0a000000 e141 70 0600000000000000 62767824"),
            LzfseError::invalidPayload },
        { "lzvn end before the announced output", fromHex("6276786e 02000000 0a000000 e141 0600000000000000 62767824"),
            LzfseError::invalidPayload },
        { "lzvn output beyond the announced size",
            fromHex("6276786e 01000000 0b000000 e24142 0600000000000000 62767824"), LzfseError::invalidPayload },
        { "lzvn end not at the payload's end", fromHex("6276786e 01000000 0b000000 e141 0600000000000000 00 62767824"),
            LzfseError::invalidPayload },
        { "lzvn payload without an end", fromHex("6276786e 01000000 03000000 e141 0e 62767824"),
            LzfseError::invalidPayload },
        { "lzvn literal running past the payload", fromHex("6276786e 0f000000 04000000 ef414243 62767824"),
            LzfseError::invalidPayload },
        { "packed header shorter than its fixed part", fromHex("62767832 00000000 0000000000000000"),
            LzfseError::truncated },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = lzfseDecode(c.stream, packLimit);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(), c.expected);
    }
}

// Writes `value` into bits [first, first + width) of one of the packed header words of the first block.
QByteArray withPackedField(QByteArray stream, int word, int first, int width, uint64_t value)
{
    // Word 0 starts at byte 8, after the first 8 bytes of the block, and each word is 8 bytes
    // wide, so word 2 starts at byte 24.
    auto *at = reinterpret_cast<uint8_t *>(stream.data()) + 8 + 8 * word;
    uint64_t packed = qFromLittleEndian<quint64>(at);
    // For example, first 32 and width 10 give a mask covering bits 32 to 41. Any value bits beyond
    // the width are cut off by the mask, so neighbouring fields keep their fixture values.
    const uint64_t mask = ((uint64_t(1) << width) - 1) << first;
    packed = (packed & ~mask) | ((value << first) & mask);
    qToLittleEndian<quint64>(packed, at);
    return stream;
}

TEST(LzfseDecoder, HostilePackedHeadersAreRefused)
{
    const QByteArray stream = fixture(QStringLiteral("pack-large.lzfse"));
    // The real header size is read so that cases can set it one byte too large and one byte too
    // small.
    const auto header = lzfse::parseV2Header(bytesOf(stream)).value();
    struct Case
    {
        const char *name;
        int word;
        int first;
        int width;
        uint64_t value;
        LzfseError expected;
    };
    // Each case changes one field, located by word, first bit and width. Every other field keeps
    // the fixture's valid value, so only that one check is reached.
    const Case cases[] = {
        { "too many literals", 0, 0, 20, 40001, LzfseError::invalidHeader },
        { "too many matches", 0, 40, 20, 10001, LzfseError::invalidHeader },
        { "literal payload beyond the input", 0, 20, 20, 0xFFFFF, LzfseError::truncated },
        { "lmd payload too short", 1, 40, 20, 3, LzfseError::invalidHeader },
        { "header shorter than its fixed part", 2, 0, 32, 31, LzfseError::invalidHeader },
        { "header longer than the input", 2, 0, 32, 0xFFFFFFFF, LzfseError::truncated },
        { "header with unused table bytes", 2, 0, 32, header.headerSize + 1, LzfseError::invalidHeader },
        { "table codes running past the header", 2, 0, 32, header.headerSize - 1, LzfseError::invalidHeader },
        { "l state out of range", 2, 32, 10, 64, LzfseError::invalidHeader },
        { "m state out of range", 2, 42, 10, 1000, LzfseError::invalidHeader },
        { "d state out of range", 2, 52, 10, 256, LzfseError::invalidHeader },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = lzfseDecode(withPackedField(stream, c.word, c.first, c.width, c.value), packLimit);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(), c.expected);
    }
}

TEST(LzfseDecoder, HostilePlainHeadersAreRefused)
{
    // The plain-header form of repetitive's first block. The cases below use toV1Block's offsets:
    // 32 + 6 is the fourth literal state, 28 the literal bits, 40 the lmd bits, 24 the lmd payload
    // size and 8 the payload total. 258 + 2 * 'z' is the 'z' entry of the literal table, which
    // starts at byte 258.
    const QByteArray block = toV1Block(blocksOf(fixture(QStringLiteral("repetitive.lzfse"))).value(0));
    struct Case
    {
        const char *name;
        size_t offset;
        int width; // bytes
        uint32_t value;
        LzfseError expected;
    };
    const Case cases[] = {
        { "literal state out of range", 32 + 6, 2, 1024, LzfseError::invalidHeader },
        { "literal bits below -8", 28, 4, uint32_t(-9), LzfseError::invalidHeader },
        { "literal bits above 0", 28, 4, 1, LzfseError::invalidHeader },
        { "lmd bits far out of range", 40, 4, 0x80000000u, LzfseError::invalidHeader },
        { "literal frequencies above the state count", 258 + 2 * 'z', 2, 1025, LzfseError::invalidHeader },
        { "distance frequencies above the state count", 130, 2, 257, LzfseError::invalidHeader },
        { "lmd payload size wrapping the block size", 24, 4, 0xFFFFFFFFu, LzfseError::truncated },
        // The payload total of this form is informational.
        { "payload total", 8, 4, 12345, LzfseError::outputLimitExceeded },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray stream = block + endOfStream;
        auto *at = reinterpret_cast<uint8_t *>(stream.data()) + c.offset;
        if (c.width == 2)
            qToLittleEndian<quint16>(uint16_t(c.value), at);
        else
            qToLittleEndian<quint32>(c.value, at);
        // The limit of 1000 bytes is what stops the payload-total case. Its expected error shows
        // that the edited field was not rejected and decoding went on.
        const auto decoded = lzfseDecode(stream, 1000);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(), c.expected);
    }
}

TEST(LzfseDecoder, OutputLimit)
{
    const QByteArray repetitive = fixture(QStringLiteral("repetitive.lzfse"));
    const qsizetype rawSize = fixture(QStringLiteral("repetitive.raw")).size();
    // The limit is inclusive: exactly the raw size is enough.
    EXPECT_TRUE(lzfseDecode(repetitive, rawSize));
    struct Case
    {
        QByteArray stream;
        qsizetype limit;
    };
    // Zero and negative limits are reported as an exceeded limit, not as a separate error.
    const Case cases[] = {
        { repetitive, rawSize - 1 },
        { repetitive, 0 },
        { repetitive, -5 },
        { fixture(QStringLiteral("hello.lzfse")), 4 },
        { fixture(QStringLiteral("pack-small.lzfse")), 854 },
        { fixture(QStringLiteral("mixed.lzfse")), 200000 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        const auto decoded = lzfseDecode(c.stream, c.limit);
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error(), LzfseError::outputLimitExceeded);
    }
}

TEST(LzfseParts, FrequencyCodes)
{
    const QByteArray codes = fromHex("a7 47 73 8c");
    uint16_t freq[4] = {};
    // The result is the number of bits consumed; here the four codes take 8, 8, 5 and 5 bits.
    EXPECT_EQ(lzfse::decodeFrequencyCodes(bytesOf(codes), freq), std::optional<size_t>(8 + 8 + 5 + 5));
    EXPECT_EQ(std::vector<uint16_t>(freq, freq + 4), (std::vector<uint16_t> { 18, 12, 6, 4 }));

    // 14-bit code: four ones, then 1023 -> 24 + 1023; a code may not borrow bits past the end.
    const QByteArray longest = fromHex("ff 3f");
    uint16_t one[1] = {};
    EXPECT_EQ(lzfse::decodeFrequencyCodes(bytesOf(longest), one), std::optional<size_t>(14));
    EXPECT_EQ(one[0], 1047);
    // With only the first byte, the 14-bit code cannot be completed and decoding fails.
    EXPECT_FALSE(lzfse::decodeFrequencyCodes(bytesOf(longest).first(1), one));
}

TEST(LzfseParts, DecodingTableFromFrequencies)
{
    const std::array<uint8_t, 2> noExtraBits { 0, 0 };
    const std::array<uint32_t, 2> bases { 0, 1 };
    const lzfse::ValueCoding coding { noExtraBits, bases };
    const uint16_t freq[2] = { 3, 5 };
    std::array<lzfse::ValueDecodeEntry, 8> table {};
    // Frequencies 3 and 5 fill all 8 states: states 0 to 2 belong to value 0 and states 3 to 7 to
    // value 1, as the valueBase check below confirms.
    ASSERT_TRUE(lzfse::buildValueTable(freq, coding, table));
    const std::pair<int, int> expected[8]
        = { { 2, 4 }, { 1, 0 }, { 1, 2 }, { 1, 2 }, { 1, 4 }, { 1, 6 }, { 0, 0 }, { 0, 1 } };
    for (size_t state = 0; state < 8; ++state) {
        SCOPED_TRACE(state);
        EXPECT_EQ(table[state].totalBits, expected[state].first);
        EXPECT_EQ(table[state].delta, expected[state].second);
        EXPECT_EQ(table[state].valueBase, state < 3 ? 0u : 1u);
    }

    // States no symbol owns are defined; frequencies that need more states than exist are refused.
    const uint16_t partial[2] = { 1, 2 };
    // Frequencies 1 and 2 use 3 of the 8 states; the five remaining entries must be all zero.
    ASSERT_TRUE(lzfse::buildValueTable(partial, coding, table));
    for (size_t state = 3; state < 8; ++state)
        EXPECT_EQ(table[state].totalBits + table[state].delta + table[state].valueBase, 0u);
    const uint16_t tooMany[2] = { 4, 5 };
    // 4 + 5 = 9 states are needed but only 8 exist, so the build is refused.
    EXPECT_FALSE(lzfse::buildValueTable(tooMany, coding, table));
}

TEST(LzfseParts, BackwardBitReader)
{
    struct Case
    {
        QByteArray payload;
        int bits;
        bool accepted;
        std::vector<int> reads; // bit counts, read in order
        std::vector<uint32_t> values;
    };
    // bits applies to the last byte. 0 uses all of it, and a negative count marks that many unused
    // high bits, which must be zero. -8 leaves the byte empty, while 1 and -9 are refused; an
    // empty payload accepts only 0.
    const Case cases[] = {
        { QByteArray(), 0, true, {}, {} },
        { QByteArray(), -1, false, {}, {} },
        { fromHex("80"), -1, false, {}, {} }, // a padding bit that is not zero
        { fromHex("7f"), -1, true, { 3, 4 }, { 0b111, 0b1111 } },
        { fromHex("00"), -8, true, {}, {} },
        { fromHex("00"), 1, false, {}, {} },
        { fromHex("00"), -9, false, {}, {} },
        // Highest bits first: the last byte comes out before the first.
        { fromHex("34 12"), 0, true, { 8, 4, 4 }, { 0x12, 0x3, 0x4 } },
        { fromHex("01 02 03 04 05 06 07 08 09 0a"), 0, true, { 16, 32, 32 }, { 0x0a09, 0x08070605, 0x04030201 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payload.toHex().toStdString() + " bits " + std::to_string(c.bits));
        const auto *begin = reinterpret_cast<const uint8_t *>(c.payload.constData());
        auto reader = lzfse::BackwardBitReader::create(begin, begin + c.payload.size(), c.bits);
        ASSERT_EQ(reader.has_value(), c.accepted);
        if (!reader)
            continue;
        for (size_t i = 0; i < c.reads.size(); ++i) {
            // Each read is preceded by refill() and checked with has(), so a failed read reports
            // the step at which bits ran out.
            reader->refill();
            ASSERT_TRUE(reader->has(c.reads[i]));
            EXPECT_EQ(reader->read(c.reads[i]), c.values[i]);
        }
        // The stream is used up: not one more bit.
        reader->refill();
        // After the listed reads nothing may remain, which checks both the values read and that
        // the padding bits were skipped.
        EXPECT_EQ(reader->remainingBits(), 0);
        EXPECT_FALSE(reader->has(1));
    }
}

} // namespace
