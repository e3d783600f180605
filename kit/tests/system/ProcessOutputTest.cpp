/*
 * Checks the pieces that turn a child's raw output into results. BoundedBuffer keeps only a tail
 * of each stream, or all of stdout when asked. Utf8ChunkAssembler reports text from read chunks
 * only where the bytes are valid UTF-8, and joins a character split across reads.
 * QuorProcessResult decodes its stored bytes with replacement characters. QuorProcessError words
 * its descriptions in English or Turkish, either as asked or from the language in the installed
 * defaults. Each test runs a table of cases against the bytes it sent or a fixed expected string.
 */
#include "QtPrinters.h"
#include "kit/foundation/MemoryUserDefaults.h"
#include "kit/foundation/QuorStandardDefaults.h"
#include "kit/system/BoundedBuffer.h"
#include "kit/system/QuorProcessError.h"
#include "kit/system/QuorProcessResult.h"
#include "kit/system/Utf8ChunkAssembler.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <vector>

using namespace swivra;

namespace {

// Distinct bytes at every position modulo 251, so a tail taken from the wrong place shows.
QByteArray patterned(qsizetype size, int salt = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Byte i is (i + salt) mod 251, so i = 3 with salt 250 gives 2; the largest value, 250, still
    // fits in one char.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i + salt) % 251);
    return bytes;
}

TEST(BoundedBuffer, KeepsExactlyTheTailWhateverTheChunking)
{
    struct Case
    {
        const char *name;
        qsizetype limit;
        std::vector<qsizetype> appends;
    };
    // Total lengths decide the expected tail: "one past the limit" sends 3 + 3 + 3 = 9 bytes and
    // keeps the last 8, and the real-limit case sends 4096 + 65536 + 1 + 30367 = 100000 bytes and
    // keeps the last 32768.
    const Case cases[] = {
        { "below the limit", 8, { 3, 4 } },
        { "exactly the limit", 8, { 8 } },
        { "one past the limit", 8, { 3, 3, 3 } },
        { "one chunk larger than the limit", 8, { 20 } },
        { "large chunk then small", 8, { 20, 1 } },
        { "many tiny chunks", 8, std::vector<qsizetype>(100, 1) },
        { "across the compaction point", 8, { 15, 1, 1, 5 } },
        { "real limit, 100000 bytes", 32768, { 4096, 65536, 1, 30367 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Stderr is bounded in both modes; keepFullStdout lifts the bound on stdout only.
        for (bool keepFullStdout : { false, true }) {
            BoundedBuffer buffer(keepFullStdout, c.limit);
            QByteArray outSent;
            QByteArray errSent;
            int salt = 0;
            for (qsizetype size : c.appends) {
                // Out takes the salt before the increment and err the one after it plus 100 (0 and
                // 101 for the first chunk), so the two streams and every chunk differ and a
                // mixed-up or shifted tail fails.
                const QByteArray out = patterned(size, salt++);
                const QByteArray err = patterned(size, 100 + salt);
                buffer.appendOut(out);
                buffer.appendErr(err);
                outSent += out;
                errSent += err;
            }
            // QByteArray::right returns the whole array when it is shorter than the limit, so
            // "below the limit" expects all 7 bytes.
            EXPECT_EQ(buffer.err(), errSent.right(c.limit));
            EXPECT_EQ(buffer.out(), keepFullStdout ? outSent : outSent.right(c.limit));
        }
    }
}

TEST(Utf8ChunkAssembler, ReportsValidTextAndCompletesCharactersCutByReads)
{
    struct Case
    {
        const char *name;
        std::vector<QByteArray> chunks;
        QStringList expected;
    };
    // From these cases: a chunk holding an invalid byte reports nothing at all, and a trailing
    // partial character is held back and joined to the next chunk. If that join is invalid, the
    // whole next chunk is dropped, so "x" is not reported; a partial character at the end is never
    // reported. Overlong forms, surrogates and values above U+10FFFF count as invalid, while a
    // byte order mark and NUL pass as text.
    const Case cases[] = {
        { "ascii", { "hello\n" }, { QStringLiteral("hello\n") } },
        { "two-byte character cut", { "caf\xC3", "\xA9!" }, { QStringLiteral("caf"), QStringLiteral("é!") } },
        { "three-byte character cut", { "\xE2\x82", "\xAC" }, { QStringLiteral("€") } },
        { "four-byte character byte by byte", { "\xF0", "\x9F", "\x98", "\x80" }, { QStringLiteral("😀") } },
        { "invalid byte skips its chunk only", { "ok\xFF", "fine" }, { QStringLiteral("fine") } },
        { "lone continuation byte", { "\x80" }, {} },
        { "overlong encoding", { "\xC0\xAF" }, {} },
        { "surrogate", { "\xED\xA0\x80" }, {} },
        { "beyond U+10FFFF", { "\xF4\x90\x80\x80" }, {} },
        { "cut character never completed", { "a\xC3", "x" }, { QStringLiteral("a") } },
        { "cut character left at the end", { "abc\xF0\x9F" }, { QStringLiteral("abc") } },
        { "byte order mark stays text",
            { "\xEF\xBB\xBF"
              "bom" },
            { QStringLiteral("\uFEFFbom") } },
        { "NUL is text", { QByteArray("a\0b", 3) }, { QStringView(u"a\0b", 3).toString() } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Utf8ChunkAssembler assembler;
        QStringList reported;
        for (const auto &chunk : c.chunks) {
            // A chunk that yields no text adds no empty entry, so the "lone continuation byte"
            // case expects an empty list.
            if (const auto text = assembler.take(chunk))
                reported.append(*text);
        }
        EXPECT_EQ(reported, c.expected);
    }
}

TEST(QuorProcessResult, StringsReplaceInvalidSequences)
{
    // Only stdout holds an invalid byte; it becomes U+FFFD, while the valid two-byte sequence in
    // stderr decodes normally.
    const QuorProcessResult result { 0, QByteArray("ok \xFF"), QByteArray("caf\xC3\xA9") };
    EXPECT_EQ(result.stdoutString(), QStringLiteral("ok \uFFFD"));
    EXPECT_EQ(result.stderrString(), QStringLiteral("café"));
}

TEST(QuorProcessError, DescriptionsInEnglishAndTurkish)
{
    struct Case
    {
        QuorProcessError error;
        const char16_t *en;
        const char16_t *tr;
    };
    // A nonZeroExit with empty or whitespace-only text falls back to the exit code in both
    // languages. Non-empty text is trimmed and used as the description itself. The system message
    // of launchFailed appears unchanged in the Turkish wording too.
    const Case cases[] = {
        { QuorProcessError::binaryNotFound(QStringLiteral("tccutil")), u"Required executable 'tccutil' was not found.",
            u"Gerekli 'tccutil' aracı bulunamadı." },
        { QuorProcessError::nonZeroExit(1, {}), u"Process exited with code 1.", u"Process exited with code 1." },
        { QuorProcessError::nonZeroExit(-3, QStringLiteral(" \n\t")), u"Process exited with code -3.",
            u"Process exited with code -3." },
        { QuorProcessError::nonZeroExit(2, QStringLiteral("\n  tccutil: No such bundle identifier\n")),
            u"tccutil: No such bundle identifier", u"tccutil: No such bundle identifier" },
        { QuorProcessError::cancelled(), u"Operation cancelled.", u"İşlem iptal edildi." },
        { QuorProcessError::launchFailed(
              QStringLiteral("/usr/bin/tool"), ENOENT, QStringLiteral("No such file or directory")),
            u"Could not launch '/usr/bin/tool': No such file or directory.",
            u"'/usr/bin/tool' başlatılamadı: No such file or directory." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.en).toStdString());
        EXPECT_EQ(c.error.description(QuorLanguage::en), QStringView(c.en));
        EXPECT_EQ(c.error.description(QuorLanguage::tr), QStringView(c.tr));
    }
}

TEST(QuorProcessError, DescriptionFollowsTheCurrentLanguage)
{
    // Installs in-memory defaults and keeps the previous store to put back at the end. The EXPECTs
    // do not return early, so the restore on the last line always runs.
    const auto defaults = std::make_shared<MemoryUserDefaults>();
    const auto previous = QuorStandardDefaults::install(defaults);
    defaults->setValue(QuorLanguage::defaultsKey, QStringLiteral("tr"));
    // description() with no language reads the key when called, so changing the value between
    // calls changes the wording.
    EXPECT_EQ(QuorProcessError::cancelled().description(), u"İşlem iptal edildi.");
    defaults->setValue(QuorLanguage::defaultsKey, QStringLiteral("en"));
    EXPECT_EQ(QuorProcessError::cancelled().description(), u"Operation cancelled.");
    QuorStandardDefaults::install(previous);
}

} // namespace
