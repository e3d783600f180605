#include "kit/text/QuorFoldedText.h"
#include "kit/text/QuorGraphemes.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <unicode/ubrk.h>

using namespace swivra;

namespace {

using namespace Qt::StringLiterals;
using Casing = QuorFoldedText::Casing;

// ICU's own segmentation, without the shortcuts of the text module: the reference.
QStringList clustersByICU(QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator *iterator = ubrk_open(
        UBRK_CHARACTER, "", reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), &status);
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
        { u"🚀🇩🇪x"_s, 2, u"🚀🇩🇪"_s },
        { u"1\u20E3क"_s, 1, u"1\u20E3"_s },
        { u"a\r\nb"_s, 2, u"a\r\n"_s },
        { u"abc"_s, 5, u"abc"_s },
        { u"abc"_s, 0, QString() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(quorCharacterPrefix(c.text, c.count), c.prefix) << c.text.toStdString();

    // Devanagari and Thai beside emoji: no end falls inside a surrogate pair, and the emoji is
    // the last character whole.
    for (const QString &text : { u" ño हिन्दी/😀"_s, u"ภาษาไทย😀1\u20E3"_s }) {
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
        const QString text = u"a"_s + unit + unit + u"b"_s;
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
        { u"  Safari \n"_s, Casing::standard, u"safari"_s, { "s", "a", "f", "a", "r", "i" } },
        { u"Straße"_s, Casing::standard, u"strasse"_s, { "s", "t", "r", "a", "ss", "e" } },
        { u"\uFB01le"_s, Casing::standard, u"file"_s, { "fi", "l", "e" } },
        { u"Café"_s, Casing::standard, u"cafe"_s, { "c", "a", "f", "e" } },
        { u"CAFE\u0301"_s, Casing::standard, u"cafe"_s, { "c", "a", "f", "e" } },
        { u"ΟΔΟΣ"_s, Casing::standard, u"οδοσ"_s, { "ο", "δ", "ο", "σ" } },
        { u"ǰ"_s, Casing::standard, u"j"_s, { "j" } },
        // a lone accent is no character to match, and neither is blank text around the rest
        { u"\u0301 ab"_s, Casing::standard, u"ab"_s, { "a", "b" } },
        { u"a\r\nb"_s, Casing::standard, u"a\r\nb"_s, { "a", "\r\n", "b" } },
        { u"x👍🏽"_s, Casing::standard, u"x👍🏽"_s, { "x", "👍🏽" } },
        // I with and without its dot
        { u"İI ıi"_s, Casing::standard, u"ii ıi"_s, { "i", "i", " ", "ı", "i" } },
        { u"İI ıi"_s, Casing::turkic, u"ii ii"_s, { "i", "i", " ", "i", "i" } },
        { u"ILIK"_s, Casing::turkic, u"ilik"_s, { "i", "l", "i", "k" } },
    };
    for (const FoldCase &c : cases)
        expectFold(c);

    const QuorFoldedText straße(u"Straße"_s, Casing::standard);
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
        { u"a"_s + QString(20000, QChar(0x301)) + u"b"_s, QuorFoldedText::targetLimits, 2, 2, false },
    };
    for (const auto &c : cases) {
        const QuorFoldedText text(c.source, Casing::standard, c.limits);
        EXPECT_EQ(text.length(), c.length) << c.source.left(8).toStdString();
        EXPECT_EQ(text.text().size(), c.units) << c.source.left(8).toStdString();
        EXPECT_EQ(text.isTruncated(), c.truncated) << c.source.left(8).toStdString();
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
        const QString text = u"a"_s + unit + unit + u"b"_s;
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
