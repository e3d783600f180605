#include "core/model/FoldedText.h"
#include "core/model/WindowCatalogEngine.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

using namespace Qt::StringLiterals;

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
        { u""_s, u"Safari"_s, 100 },
        { u"  \n\t"_s, u"Safari"_s, 100 },
        { u"saf"_s, u""_s, std::nullopt },
        { u"saf"_s, u" \n "_s, std::nullopt },
        // equal, ignoring case and surrounding blanks
        { u"SAFARI"_s, u"safari"_s, 1000 },
        { u"  safari "_s, u"\nSafari"_s, 1000 },
        // prefix: 860 minus the characters left over, at most 100
        { u"saf"_s, u"Safari"_s, 857 },
        { u"a"_s, u"a"_s + QString(200, u'x'), 760 },
        // substring: at a word boundary from 770, elsewhere from 680, minus 3 per offset, at most 180
        { u"bar"_s, u"foo-bar"_s, 758 },
        { u"bar"_s, u"foobar"_s, 671 },
        { u"rome"_s, u"google chrome"_s, 680 - 27 },
        { u"chrome"_s, u"google chrome"_s, 770 - 21 },
        { u"doc"_s, u"a/b_c.d:e doc"_s, 770 - 30 },
        { u"xyz"_s, QString(70, u'a') + u"xyz"_s, 500 },
        { u"xyz"_s, QString(70, u'a') + u" xyz"_s, 590 },
        // every word present
        { u"new doc"_s, u"documents new"_s, 560 },
        { u"doc  new "_s, u"documents new"_s, 560 },
        // words missing: a subsequence, spaces included, or nothing
        { u"new xyz"_s, u"documents new"_s, std::nullopt },
        { u"dc nw"_s, u"documents new"_s, 260 + 28 * 2 + 20 * 2 },
        // subsequence: 260 + 28 × longest run + 20 × word starts − 2 × first position (at most 120)
        { u"gc"_s, u"Google Chrome"_s, 328 },
        { u"gogl"_s, u"google chrome"_s, 260 + 28 * 2 + 20 },
        { u"ce"_s, u"google chrome"_s, 260 + 28 + 20 - 14 },
        { u"oe"_s, QString(80, u'x') + u" o e"_s, 260 + 28 + 40 - 120 },
        { u"xq"_s, u"abc"_s, std::nullopt },
        { u"abcd"_s, u"abc"_s, std::nullopt },
    });
}

TEST_F(FuzzyScore, FoldsCaseAndDiacritics)
{
    expectScores({
        { u"é"_s, u"e"_s, 1000 },
        { u"e"_s, u"É"_s, 1000 },
        { u"cafe"_s, u"Café"_s, 1000 },
        // the same letter composed and decomposed
        { u"caf\u00e9"_s, u"CAFE\u0301"_s, 1000 },
        { u"resume"_s, u"Résumé.pdf"_s, 856 },
        { u"Ærø"_s, u"ærø"_s, 1000 },
        { u"αθηνα"_s, u"ΑΘΉΝΑ"_s, 1000 },
        { u"москва"_s, u"Москва"_s, 1000 },
        // full case folding: one character may fold to several letters
        { u"strasse"_s, u"Straße"_s, 1000 },
        { u"STRASSE"_s, u"straße"_s, 1000 },
        { u"straße"_s, u"STRASSE"_s, 1000 },
        { u"file"_s, u"\uFB01le"_s, 1000 },
        { u"οδος"_s, u"ΟΔΟΣ"_s, 1000 },
        { u"ǰ"_s, u"J"_s, 1000 },
    });
}

TEST_F(FuzzyScore, CountsPositionsInCharactersWhenOneFoldsToSeveral)
{
    expectScores({
        // "ﬁ" is one character of "ﬁle": two are left after the prefix "fi"
        { u"fi"_s, u"\uFB01le"_s, 860 - 2 },
        // "Straße und " is 11 characters, though it folds to 12 letters
        { u"brücke"_s, u"Straße und Brücke"_s, 770 - 33 },
        { u"e"_s, u"Straße"_s, 680 - 15 },
        // "ß" in the query matches "ss" in the target as one character: run 1, first position 4
        { u"ßb"_s, u"Strasse und Brücke"_s, 260 + 28 + 20 - 8 },
        // a match never ends inside a character: "s" is neither half of "ß", "f" not half of "ﬁ"
        { u"stras"_s, u"Straße"_s, std::nullopt },
        { u"strass"_s, u"Straße"_s, 860 - 1 },
        { u"f"_s, u"\uFB01le"_s, std::nullopt },
        { u"ssx"_s, u"aßx"_s, 680 - 3 },
        { u"sx"_s, u"aßx"_s, std::nullopt },
    });
}

TEST_F(FuzzyScore, CountsUserPerceivedCharacters)
{
    expectScores({
        // a family emoji is one character, though eight UTF-16 units
        { u"a"_s, u"a👨‍👩‍👧"_s, 859 },
        // a flag is one character: "b" is the third
        { u"b"_s, u"é🇹🇷b"_s, 680 - 6 },
        // so is CR LF
        { u"b"_s, u"a\r\nb"_s, 680 - 6 },
        // a thumbs-up with a skin tone is not a thumbs-up
        { u"👍"_s, u"x👍🏽"_s, std::nullopt },
        { u"👍🏽"_s, u"x👍🏽"_s, 680 - 3 },
        { u"日本"_s, u"日本語のドキュメント"_s, 860 - 8 },
        { u"ドキュメント"_s, u"日本語のドキュメント"_s, 680 - 12 },
        { u"한글"_s, u"한글 문서"_s, 857 },
        // a flag after an emoji outside the Basic Multilingual Plane: "x" is the third character
        { u"x"_s, u"🚀🇩🇪x"_s, 680 - 6 },
        // a keycap is one character with its digit
        { u"क"_s, u"1\u20E3क"_s, 680 - 3 },
        { u"1"_s, u"1\u20E3क"_s, std::nullopt },
        // half an emoji never matches
        { QString(QChar(0xD83D)), u" ño हिन्दी/😀"_s, std::nullopt },
        { u"😀"_s, u"a/😀"_s, 770 - 6 },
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
