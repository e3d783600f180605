#include "kit/text/QuorFoldedText.h"
#include "kit/text/QuorGraphemes.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <unicode/ubrk.h>

using namespace swivra;

namespace {

using Casing = QuorFoldedText::Casing;

// ICU's own segmentation, without the shortcuts of the text module: the reference.
QStringList clustersByICU(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator *iterator
        = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status));
    QStringList clusters;
    int32_t start = ubrk_first(iterator);
    for (int32_t end = ubrk_next(iterator); end != UBRK_DONE; start = end, end = ubrk_next(iterator))
        clusters.append(text.sliced(start, end - start).toString());
    ubrk_close(iterator);
    return clusters;
}

TEST(QuorGraphemes, CountsUserPerceivedCharacters)
{
    const struct
    {
        const char16_t *text;
        qsizetype count;
    } cases[] = {
        { u"", 0 },
        { u"abc", 3 },
        { u"a\r\nb", 3 },
        { u"e\u0301", 1 },
        { u"🇹🇷🇩🇪", 2 },
        // a flag after an emoji outside the Basic Multilingual Plane
        { u"🚀🇩🇪", 2 },
        { u"👨‍👩‍👧x", 2 },
        { u"x👍🏽", 2 },
        // a keycap and its digit, next to Devanagari
        { u"1\u20E3क", 2 },
        { u"한글", 2 },
        { u"Straße", 6 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(quorCharacterCount(c.text), c.count) << QString::fromUtf16(c.text).toStdString();
}

TEST(QuorGraphemes, CutsOnlyBetweenCharacters)
{
    const struct
    {
        QString text;
        qsizetype count;
        QString prefix;
    } cases[] = {
        { QStringLiteral("🚀🇩🇪x"), 2, QStringLiteral("🚀🇩🇪") },
        { QStringLiteral("1\u20E3क"), 1, QStringLiteral("1\u20E3") },
        { QStringLiteral("a\r\nb"), 2, QStringLiteral("a\r\n") },
        { QStringLiteral("abc"), 5, QStringLiteral("abc") },
        { QStringLiteral("abc"), 0, QString() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(quorCharacterPrefix(c.text, c.count), c.prefix) << c.text.toStdString();

    // Devanagari and Thai beside emoji: no end falls inside a surrogate pair, and the emoji is
    // the last character whole.
    for (const QString &text : { QStringLiteral(" ño हिन्दी/😀"), QStringLiteral("ภาษาไทย😀1\u20E3") }) {
        std::vector<qsizetype> ends;
        quorCharacterEnds(text, text.size(), ends);
        const QStringList reference = clustersByICU(text);
        ASSERT_EQ(qsizetype(ends.size()), reference.size()) << text.toStdString();
        qsizetype start = 0;
        for (size_t i = 0; i < ends.size(); ++i) {
            EXPECT_EQ(text.sliced(start, ends[i] - start), reference[qsizetype(i)]);
            EXPECT_FALSE(text[ends[i] - 1].isHighSurrogate());
            start = ends[i];
        }
    }
}

// Every unit the module lets stand as a character of its own is one by ICU's rules too, twice in
// a row between letters; and counting agrees with ICU for every unit.
TEST(QuorGraphemes, ShortcutAgreesWithICUForEveryUnitOfTheBasicPlane)
{
    for (char32_t c = 0x1; c <= 0xFFFF; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QChar unit { char16_t(c) };
        const QString text = QStringLiteral("a") + unit + unit + QStringLiteral("b");
        const QStringList reference = clustersByICU(text);
        if (quorIsOneUnitPerCharacter(QStringView(&unit, 1))) {
            ASSERT_EQ(reference.size(), 4) << "U+" << std::hex << quint32(c);
        }
        ASSERT_EQ(quorCharacterCount(text), reference.size()) << "U+" << std::hex << quint32(c);
    }
}

struct FoldCase
{
    QString source;
    Casing casing;
    QString folded;
    QStringList characters;
};

void expectFold(const FoldCase &c)
{
    const QuorFoldedText text(c.source, c.casing);
    EXPECT_EQ(text.text(), c.folded) << c.source.toStdString();
    ASSERT_EQ(text.length(), c.characters.size()) << c.source.toStdString();
    for (qsizetype i = 0; i < c.characters.size(); ++i) {
        EXPECT_EQ(text.character(i), c.characters[i]) << c.source.toStdString() << " at " << i;
        EXPECT_EQ(text.characterStartingAt(text.characterStart(i)), i);
    }
}

TEST(QuorFoldedText, FoldsEachCharacterByFullCaseFoldingWithoutAccents)
{
    const FoldCase cases[] = {
        { QStringLiteral("  Safari \n"), Casing::standard, QStringLiteral("safari"), { "s", "a", "f", "a", "r", "i" } },
        { QStringLiteral("Straße"), Casing::standard, QStringLiteral("strasse"), { "s", "t", "r", "a", "ss", "e" } },
        { QStringLiteral("\uFB01le"), Casing::standard, QStringLiteral("file"), { "fi", "l", "e" } },
        { QStringLiteral("Café"), Casing::standard, QStringLiteral("cafe"), { "c", "a", "f", "e" } },
        { QStringLiteral("CAFE\u0301"), Casing::standard, QStringLiteral("cafe"), { "c", "a", "f", "e" } },
        { QStringLiteral("ΟΔΟΣ"), Casing::standard, QStringLiteral("οδοσ"), { "ο", "δ", "ο", "σ" } },
        { QStringLiteral("ǰ"), Casing::standard, QStringLiteral("j"), { "j" } },
        // a lone accent is no character to match, and neither is blank text around the rest
        { QStringLiteral("\u0301 ab"), Casing::standard, QStringLiteral("ab"), { "a", "b" } },
        { QStringLiteral("a\r\nb"), Casing::standard, QStringLiteral("a\r\nb"), { "a", "\r\n", "b" } },
        { QStringLiteral("x👍🏽"), Casing::standard, QStringLiteral("x👍🏽"), { "x", "👍🏽" } },
        // I with and without its dot
        { QStringLiteral("İI ıi"), Casing::standard, QStringLiteral("ii ıi"), { "i", "i", " ", "ı", "i" } },
        { QStringLiteral("İI ıi"), Casing::turkic, QStringLiteral("ii ii"), { "i", "i", " ", "i", "i" } },
        { QStringLiteral("ILIK"), Casing::turkic, QStringLiteral("ilik"), { "i", "l", "i", "k" } },
    };
    for (const FoldCase &c : cases)
        expectFold(c);

    const QuorFoldedText straße(QStringLiteral("Straße"), Casing::standard);
    EXPECT_EQ(straße.characterStartingAt(5), -1); // inside the fold of ß
    EXPECT_EQ(straße.characterStartingAt(6), 5);
    EXPECT_EQ(straße.characterStartingAt(7), 6);
}

TEST(QuorFoldedText, FoldsNoMoreThanItsLimits)
{
    const struct
    {
        QString source;
        QuorFoldedText::Limits limits;
        qsizetype length;
        qsizetype units;
        bool truncated;
    } cases[] = {
        { QString(1000, u'x'), QuorFoldedText::targetLimits, 256, 256, true },
        { QString(256, u'x'), QuorFoldedText::targetLimits, 256, 256, false },
        { QString(100, u'x'), QuorFoldedText::queryLimits, 64, 64, true },
        { QString(300, u'ß'), QuorFoldedText::targetLimits, 256, 512, true },
        // 64 characters of three units each would pass the query's 128 units
        { QString(64, QChar(0xFB03)), QuorFoldedText::queryLimits, 42, 126, true },
        { QString(1000, u'é'), QuorFoldedText::targetLimits, 256, 256, true },
        // one letter under twenty thousand accents is one character
        { QStringLiteral("a") + QString(20000, QChar(0x301)) + QStringLiteral("b"), QuorFoldedText::targetLimits, 2, 2,
            false },
    };
    for (const auto &c : cases) {
        const QuorFoldedText text(c.source, Casing::standard, c.limits);
        EXPECT_EQ(text.length(), c.length) << c.source.left(8).toStdString();
        EXPECT_EQ(text.text().size(), c.units) << c.source.left(8).toStdString();
        EXPECT_EQ(text.isTruncated(), c.truncated) << c.source.left(8).toStdString();
    }
}

// Lines read from a file fold straight from UTF-8, ASCII without conversion; the result is the
// fold of the decoded text, limits and malformed bytes included.
TEST(QuorFoldedText, FoldsUtf8AsItsDecodedText)
{
    const QByteArray cases[] = {
        "  Pull Request #42: Fix Parser \t",
        "",
        " \n ",
        "a\r\nb",
        "R\xc3\xa9sum\xc3\xa9 \xe2\x80\x93 Stra\xc3\x9f"
        "e",
        "broken \xff\xc3 bytes",
        "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd ok",
        QByteArray(300, 'X'),
        QByteArray(255, 'x') + "\r\n",
        QByteArray(256, 'x') + "\xcc\x81",
        // runs of ASCII go eight bytes at a time: the letters' edges, and bytes that end a run
        QByteArray("x@AZ[`az{\x7f~ \t0123456789_-./:").repeated(3),
        QByteArray("x") + QByteArray(20, 'Q') + QByteArray("\x01\x1f\x0b"),
        // one pass decodes and folds characters of one unit that fold to one unit
        "src/core/parser_cache.cpp \xe2\x80\x94 swivra",
        "\xc2\xa0 Caf\xc3\xa9 \xc2\xa0",
        "Deniz Y\xc4\xb1lmaz \xe2\x80\x93 \xc4\xb0stanbul",
        "\xef\xbb\xbf"
        "after a byte order mark",
        QByteArray("NUL \0 inside", 12),
        "overlong \xc0\xaf \xe0\x80\xaf",
        "surrogate \xed\xa0\x80",
        "cut \xe2\x80",
        "\xce\xa3\xce\xaf\xcf\x83\xcf\x85\xcf\x86\xce\xbf\xcf\x82 \xef\xac\x81le",
        QByteArray("\xc3\xa9").repeated(300),
        QByteArray("\xc3\xa9").repeated(256),
        QByteArray("\xc3\xa9").repeated(256) + "\xcc\x81",
        QByteArray("\xe2\x80\x94").repeated(255) + "\r\n",
    };
    QuorFoldedText fromUtf8;
    for (const QByteArray &bytes : cases) {
        for (const Casing casing : { Casing::standard, Casing::turkic }) {
            fromUtf8.assignUtf8(bytes, casing);
            const QuorFoldedText reference(QString::fromUtf8(bytes), casing);
            const std::string name = bytes.left(24).toStdString();
            EXPECT_EQ(fromUtf8.text(), reference.text()) << name;
            EXPECT_EQ(fromUtf8.length(), reference.length()) << name;
            EXPECT_EQ(fromUtf8.isTruncated(), reference.isTruncated()) << name;
            EXPECT_EQ(fromUtf8.hasSingleUnitCharacters(), reference.hasSingleUnitCharacters()) << name;
            EXPECT_EQ(fromUtf8.units(), reference.units()) << name;
        }
    }
}

// Every unit of the plane, written in UTF-8 between letters, folds as the decoded text does, by
// whichever path it takes.
TEST(QuorFoldedText, FoldsUtf8OfEveryUnitOfTheBasicPlaneAsDecoded)
{
    QuorFoldedText fromUtf8;
    for (char32_t c = 0x1; c <= 0xFFFF; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QChar unit { char16_t(c) };
        const QString text = QStringLiteral("a") + unit + unit + QStringLiteral("b");
        const QByteArray bytes = text.toUtf8();
        for (const Casing casing : { Casing::standard, Casing::turkic }) {
            fromUtf8.assignUtf8(bytes, casing);
            const QuorFoldedText reference(text, casing);
            ASSERT_EQ(fromUtf8.text(), reference.text()) << "U+" << std::hex << quint32(c);
            ASSERT_EQ(fromUtf8.length(), reference.length()) << "U+" << std::hex << quint32(c);
            ASSERT_EQ(fromUtf8.units(), reference.units()) << "U+" << std::hex << quint32(c);
            ASSERT_EQ(fromUtf8.hasSingleUnitCharacters(), reference.hasSingleUnitCharacters())
                << "U+" << std::hex << quint32(c);
        }
    }
}

// Text of single-unit characters takes shortcuts (lowering ASCII, a table for the rest); a
// trailing combining mark folds away but sends the same text through segmentation and the full
// fold of every character. Both must give the same characters, for every unit of the plane.
TEST(QuorFoldedText, ShortcutsAgreeWithTheFullFoldForEveryUnitOfTheBasicPlane)
{
    for (char32_t c = 0x20; c <= 0xFFFF; ++c) {
        if (QChar::isSurrogate(c) || c == u'\r')
            continue;
        const QChar unit { char16_t(c) };
        const QString text = QStringLiteral("a") + unit + unit + QStringLiteral("b");
        for (const Casing casing : { Casing::standard, Casing::turkic }) {
            const QuorFoldedText quick(text, casing);
            const QuorFoldedText full(QString(text + u'\u0301'), casing);
            ASSERT_EQ(quick.text(), full.text()) << "U+" << std::hex << quint32(c);
            ASSERT_EQ(quick.length(), full.length()) << "U+" << std::hex << quint32(c);
            for (qsizetype i = 0; i < quick.length(); ++i)
                ASSERT_EQ(quick.character(i), full.character(i)) << "U+" << std::hex << quint32(c);
        }
    }
}

} // namespace
