#include "core/model/WindowCatalogEngine.h"
#include "kit/text/QuorFoldedText.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

using WindowCatalogEngine::fuzzyScore;
using WindowCatalogEngine::isBoundaryBefore;

// Scores depend on the locale's casing rules; each test states the locale it scores under.
class LocaleFixture : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(previous); }

    const QLocale previous;
};

struct ScoreCase
{
    QString query;
    QString target;
    std::optional<int> expected;
};

void expectScores(std::initializer_list<ScoreCase> cases)
{
    for (const ScoreCase &c : cases) {
        EXPECT_EQ(fuzzyScore(c.query, c.target), c.expected)
            << "query \"" << c.query.toStdString() << "\" target \"" << c.target.toStdString() << '"';
    }
}

using FuzzyScore = LocaleFixture;

TEST_F(FuzzyScore, EachRuleAndItsBand)
{
    expectScores({
        // blank query, blank target
        { QStringLiteral(""), QStringLiteral("Safari"), 100 },
        { QStringLiteral("  \n\t"), QStringLiteral("Safari"), 100 },
        { QStringLiteral("saf"), QStringLiteral(""), std::nullopt },
        { QStringLiteral("saf"), QStringLiteral(" \n "), std::nullopt },
        // equal, ignoring case and surrounding blanks
        { QStringLiteral("SAFARI"), QStringLiteral("safari"), 1000 },
        { QStringLiteral("  safari "), QStringLiteral("\nSafari"), 1000 },
        // prefix: 860 minus the characters left over, at most 100
        { QStringLiteral("saf"), QStringLiteral("Safari"), 857 },
        { QStringLiteral("a"), QStringLiteral("a") + QString(200, u'x'), 760 },
        // substring: at a word boundary from 770, elsewhere from 680, minus 3 per offset, at most 180
        { QStringLiteral("bar"), QStringLiteral("foo-bar"), 758 },
        { QStringLiteral("bar"), QStringLiteral("foobar"), 671 },
        { QStringLiteral("rome"), QStringLiteral("google chrome"), 680 - 27 },
        { QStringLiteral("chrome"), QStringLiteral("google chrome"), 770 - 21 },
        { QStringLiteral("doc"), QStringLiteral("a/b_c.d:e doc"), 770 - 30 },
        { QStringLiteral("xyz"), QString(70, u'a') + QStringLiteral("xyz"), 500 },
        { QStringLiteral("xyz"), QString(70, u'a') + QStringLiteral(" xyz"), 590 },
        // every word present
        { QStringLiteral("new doc"), QStringLiteral("documents new"), 560 },
        { QStringLiteral("doc  new "), QStringLiteral("documents new"), 560 },
        // words missing: a subsequence, spaces included, or nothing
        { QStringLiteral("new xyz"), QStringLiteral("documents new"), std::nullopt },
        { QStringLiteral("dc nw"), QStringLiteral("documents new"), 260 + 28 * 2 + 20 * 2 },
        // subsequence: 260 + 28 × longest run + 20 × word starts − 2 × first position (at most 120)
        { QStringLiteral("gc"), QStringLiteral("Google Chrome"), 328 },
        { QStringLiteral("gogl"), QStringLiteral("google chrome"), 260 + 28 * 2 + 20 },
        { QStringLiteral("ce"), QStringLiteral("google chrome"), 260 + 28 + 20 - 14 },
        { QStringLiteral("oe"), QString(80, u'x') + QStringLiteral(" o e"), 260 + 28 + 40 - 120 },
        { QStringLiteral("xq"), QStringLiteral("abc"), std::nullopt },
        { QStringLiteral("abcd"), QStringLiteral("abc"), std::nullopt },
    });
}

TEST_F(FuzzyScore, FoldsCaseAndDiacritics)
{
    expectScores({
        { QStringLiteral("é"), QStringLiteral("e"), 1000 },
        { QStringLiteral("e"), QStringLiteral("É"), 1000 },
        { QStringLiteral("cafe"), QStringLiteral("Café"), 1000 },
        // the same letter composed and decomposed
        { QStringLiteral("caf\u00e9"), QStringLiteral("CAFE\u0301"), 1000 },
        { QStringLiteral("resume"), QStringLiteral("Résumé.pdf"), 856 },
        { QStringLiteral("Ærø"), QStringLiteral("ærø"), 1000 },
        { QStringLiteral("αθηνα"), QStringLiteral("ΑΘΉΝΑ"), 1000 },
        { QStringLiteral("москва"), QStringLiteral("Москва"), 1000 },
        // full case folding: one character may fold to several letters
        { QStringLiteral("strasse"), QStringLiteral("Straße"), 1000 },
        { QStringLiteral("STRASSE"), QStringLiteral("straße"), 1000 },
        { QStringLiteral("straße"), QStringLiteral("STRASSE"), 1000 },
        { QStringLiteral("file"), QStringLiteral("\uFB01le"), 1000 },
        { QStringLiteral("οδος"), QStringLiteral("ΟΔΟΣ"), 1000 },
        { QStringLiteral("ǰ"), QStringLiteral("J"), 1000 },
    });
}

TEST_F(FuzzyScore, CountsPositionsInCharactersWhenOneFoldsToSeveral)
{
    expectScores({
        // "ﬁ" is one character of "ﬁle": two are left after the prefix "fi"
        { QStringLiteral("fi"), QStringLiteral("\uFB01le"), 860 - 2 },
        // "Straße und " is 11 characters, though it folds to 12 letters
        { QStringLiteral("brücke"), QStringLiteral("Straße und Brücke"), 770 - 33 },
        { QStringLiteral("e"), QStringLiteral("Straße"), 680 - 15 },
        // "ß" in the query matches "ss" in the target as one character: run 1, first position 4
        { QStringLiteral("ßb"), QStringLiteral("Strasse und Brücke"), 260 + 28 + 20 - 8 },
        // a match never ends inside a character: "s" is neither half of "ß", "f" not half of "ﬁ"
        { QStringLiteral("stras"), QStringLiteral("Straße"), std::nullopt },
        { QStringLiteral("strass"), QStringLiteral("Straße"), 860 - 1 },
        { QStringLiteral("f"), QStringLiteral("\uFB01le"), std::nullopt },
        { QStringLiteral("ssx"), QStringLiteral("aßx"), 680 - 3 },
        { QStringLiteral("sx"), QStringLiteral("aßx"), std::nullopt },
    });
}

TEST_F(FuzzyScore, CountsUserPerceivedCharacters)
{
    expectScores({
        // a family emoji is one character, though eight UTF-16 units
        { QStringLiteral("a"), QStringLiteral("a👨‍👩‍👧"), 859 },
        // a flag is one character: "b" is the third
        { QStringLiteral("b"), QStringLiteral("é🇹🇷b"), 680 - 6 },
        // so is CR LF
        { QStringLiteral("b"), QStringLiteral("a\r\nb"), 680 - 6 },
        // a thumbs-up with a skin tone is not a thumbs-up
        { QStringLiteral("👍"), QStringLiteral("x👍🏽"), std::nullopt },
        { QStringLiteral("👍🏽"), QStringLiteral("x👍🏽"), 680 - 3 },
        { QStringLiteral("日本"), QStringLiteral("日本語のドキュメント"), 860 - 8 },
        { QStringLiteral("ドキュメント"), QStringLiteral("日本語のドキュメント"), 680 - 12 },
        { QStringLiteral("한글"), QStringLiteral("한글 문서"), 857 },
        // a flag after an emoji outside the Basic Multilingual Plane: "x" is the third character
        { QStringLiteral("x"), QStringLiteral("🚀🇩🇪x"), 680 - 6 },
        // a keycap is one character with its digit
        { QStringLiteral("क"), QStringLiteral("1\u20E3क"), 680 - 3 },
        { QStringLiteral("1"), QStringLiteral("1\u20E3क"), std::nullopt },
        // half an emoji never matches
        { QString(QChar(0xD83D)), QStringLiteral(" ño हिन्दी/😀"), std::nullopt },
        { QStringLiteral("😀"), QStringLiteral("a/😀"), 770 - 6 },
    });
}

TEST_F(FuzzyScore, AsciiAndUnicodePathsAgree)
{
    // A trailing combining mark folds away, so each pair scores as its plain form would, but takes
    // the decomposing path: the two paths must agree.
    const std::pair<const char *, const char *> pairs[] = {
        { "saf", "Safari" },
        { "bar", "foo-bar" },
        { "bar", "foobar" },
        { "new doc", "documents new" },
        { "new xyz", "documents new" },
        { "gc", "Google Chrome" },
        { "GOGL", "google chrome" },
        { "term", "Terminal — ~/src" },
        { "x", "abc" },
        { "a b", "b:a" },
        { "zz", "a_z z" },
        { "issue 42", "Issue #42: crash" },
    };
    for (const auto &[query, target] : pairs) {
        const QString q = QString::fromLatin1(query);
        const QString t = QString::fromLatin1(target);
        const std::optional<int> plain = fuzzyScore(q, t);
        EXPECT_EQ(fuzzyScore(q, QString(t + u'\u0301')), plain) << query << " / " << target;
        EXPECT_EQ(fuzzyScore(QString(q + u'\u0301'), t), plain) << query << " / " << target;
        EXPECT_EQ(fuzzyScore(q, QString(t).replace(u'a', u'\u00e0')), plain) << query << " / " << target;
    }
}

// Under a Turkish locale the dot does not tell i from ı: a search typed either way finds text
// written either way, English text included. Elsewhere İ folds to i and ı is a letter of its own.
TEST_F(FuzzyScore, FoldsDottedAndDotlessIAlikeUnderATurkishLocale)
{
    const struct
    {
        const char16_t *query;
        const char16_t *target;
        std::optional<int> english;
        std::optional<int> turkish;
    } cases[] = {
        { u"istanbul", u"İstanbul", 1000, 1000 },
        { u"istanbul", u"ISTANBUL", 1000, 1000 },
        { u"İzmir", u"izmir", 1000, 1000 },
        { u"ılık", u"ILIK", std::nullopt, 1000 },
        { u"ı", u"IIII", std::nullopt, 857 },
        { u"i", u"IIII", 857, 857 },
        { u"dosyaları", u"DOSYALARI", std::nullopt, 1000 },
        { u"dosyalari", u"DOSYALARI", 1000, 1000 },
        { u"kirmizi", u"Kırmızı", std::nullopt, 1000 },
        { u"file", u"FİLE", 1000, 1000 },
    };
    for (const auto &c : cases) {
        const QString query = QString::fromUtf16(c.query);
        const QString target = QString::fromUtf16(c.target);
        SCOPED_TRACE(query.toStdString() + " / " + target.toStdString());
        QLocale::setDefault(QLocale(QLocale::English));
        EXPECT_EQ(fuzzyScore(query, target), c.english);
        QLocale::setDefault(QLocale(QLocale::Turkish));
        EXPECT_EQ(fuzzyScore(query, target), c.turkish);
    }
}

TEST(WordBoundary, FollowsSeparatorsCountedInCharacters)
{
    const struct
    {
        qsizetype index;
        const char16_t *text;
        bool expected;
    } cases[] = {
        { 0, u"abc", true },
        { 0, u"", true },
        { 1, u"abc", false },
        { 2, u"a-b", true },
        { 1, u"a-b", false },
        { 2, u"a b", true },
        { 2, u"a_b", true },
        { 2, u"a.b", true },
        { 2, u"a/b", true },
        { 2, u"a:b", true },
        { 2, u"a,b", false },
        { 2, u"a\tb", false },
        { 2, u"👍🏽 x", true },
        { 1, u"👍🏽 x", false },
        { 1, u"👍🏽", false },
        { 3, u"ab", false },
        { -1, u"ab", false },
        { 2, u"x\u0301 b", true },
    };
    for (const auto &c : cases)
        EXPECT_EQ(isBoundaryBefore(c.index, c.text), c.expected)
            << c.index << " in \"" << QString::fromUtf16(c.text).toStdString() << '"';
}

} // namespace
