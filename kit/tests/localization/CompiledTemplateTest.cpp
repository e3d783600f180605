#include "kit/localization/CompiledTemplate.h"

#include "kit/localization/GraphemeText.h"
#include "kit/localization/LoadedLanguageCatalog.h"

#include <gtest/gtest.h>

using namespace swivra;

namespace {

std::string show(const std::optional<QString> &text)
{
    return text ? '"' + text->toStdString() + '"' : std::string("none");
}

TEST(CompiledTemplate, Compilation)
{
    struct Case
    {
        QString source;
        bool compiles;
        QStringList literals;
        int weight;
    };
    const Case cases[] = {
        { u"{0} files selected"_qs, true, { u""_qs, u" files selected"_qs }, 15 },
        { u"Delete {0} of {1}?"_qs, true, { u"Delete "_qs, u" of "_qs, u"?"_qs }, 12 },
        { u"Size: {0}{1}"_qs, true, { u"Size: "_qs, u""_qs, u""_qs }, 6 },
        // A "{1}" before "{0}" is literal text.
        { u"{1} of {0}"_qs, true, { u"{1} of "_qs, u""_qs }, 7 },
        { u"x{0}y"_qs, true, { u"x"_qs, u"y"_qs }, 2 },
        // Weights count characters, not UTF-16 code units.
        { u"👍🏽 {0}"_qs, true, { u"👍🏽 "_qs, u""_qs }, 2 },
        { u"{0}{1}"_qs, false, {}, 0 },
        { u"Hello {1}"_qs, false, {}, 0 },
        { u"{0}!"_qs, false, {}, 0 },
        { u"No placeholder"_qs, false, {}, 0 },
        { u"{0 }"_qs, false, {}, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const auto compiled = CompiledTemplate::compile(c.source, u"target"_qs);
        ASSERT_EQ(compiled.has_value(), c.compiles);
        if (!compiled)
            continue;
        EXPECT_EQ(compiled->sourceLiterals, c.literals);
        EXPECT_EQ(compiled->placeholderCount, c.literals.size() - 1);
        EXPECT_EQ(compiled->literalWeight, c.weight);
    }
}

TEST(CompiledTemplate, Matching)
{
    struct Case
    {
        QString source;
        QString target;
        QString text;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        { u"{0} files selected"_qs, u"{0} Dateien ausgewählt"_qs, u"12 files selected"_qs,
            u"12 Dateien ausgewählt"_qs },
        { u"{0} files selected"_qs, u"{0} Dateien ausgewählt"_qs, u" files selected"_qs, std::nullopt },
        { u"{0} files selected"_qs, u"{0} Dateien ausgewählt"_qs, u"12 files"_qs, std::nullopt },
        { u"Delete {0} of {1}?"_qs, u"{0} von {1} löschen?"_qs, u"Delete 3 of 10?"_qs, u"3 von 10 löschen?"_qs },
        { u"Delete {0} of {1}?"_qs, u"{0} von {1} löschen?"_qs, u"Delete  of 10?"_qs, std::nullopt },
        { u"Delete {0} of {1}?"_qs, u"{0} von {1} löschen?"_qs, u"Delete 3 of ?"_qs, std::nullopt },
        { u"Delete {0} of {1}?"_qs, u"{0} von {1} löschen?"_qs, u"Delete 3 or 10?"_qs, std::nullopt },
        // Values may come in any order and more than once in the target; the first middle literal wins.
        { u"{0} and {1}"_qs, u"{1} und {0}, {1}"_qs, u"A and B and C"_qs, u"B and C und A, B and C"_qs },
        { u"Size: {0}{1}"_qs, u"{0}{1}"_qs, u"Size: 12"_qs, std::nullopt },
        { u"{1} of {0}"_qs, u"{0} von {1}"_qs, u"{1} of 5"_qs, u"5 von {1}"_qs },
        // Leading and trailing literals that overlap in the text leave no room for a value.
        { u"ab{0}ba"_qs, u"{0}"_qs, u"aba"_qs, std::nullopt },
        { u"ab{0}ba"_qs, u"{0}"_qs, u"abba"_qs, std::nullopt },
        // A value that looks like a placeholder is put in as it is, never substituted again.
        { u"Open {0} in {1}"_qs, u"{1}: {0}"_qs, u"Open {1} in Tab"_qs, u"Tab: {1}"_qs },
        // Only the exact placeholder forms are replaced.
        { u"Close {0}"_qs, u"{0} {01} {+0} { 0} {2} schließen"_qs, u"Close Mail"_qs,
            u"Mail {01} {+0} { 0} {2} schließen"_qs },
        // A literal must end on a character boundary: "e" + combining accent is one character.
        { u"Re{0}"_qs, u"[{0}]"_qs, u"Re\u0301glages"_qs, std::nullopt },
        { u"Re{0}"_qs, u"[{0}]"_qs, u"Reglages"_qs, u"[glages]"_qs },
        { u"👍🏽 {0}"_qs, u"{0} 👍🏽"_qs, u"👍🏽 yes"_qs, u"yes 👍🏽"_qs },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " on " + c.text.toStdString());
        const auto compiled = CompiledTemplate::compile(c.source, c.target);
        ASSERT_TRUE(compiled);
        EXPECT_EQ(show(compiled->apply(c.text)), show(c.expected));
    }
}

TEST(LoadedLanguageCatalog, IndexesTemplatesByPrefixAndSuffix)
{
    const LoadedLanguageCatalog catalog({},
        {
            { u"Delete {0} of {1}?"_qs, u"{0} von {1} löschen?"_qs },
            { u"Delete {0}"_qs, u"{0} löschen"_qs },
            { u"Go{0} now"_qs, u"Los{0}"_qs },
            { u"{0} files selected"_qs, u"{0} Dateien ausgewählt"_qs },
            { u"x{0} done"_qs, u"x{0} fertig"_qs },
            { u"x{0}ab"_qs, u"{0}AB"_qs },
            { u"x{0}y"_qs, u"dropped"_qs },
            { u"Empty {0}"_qs, QString() },
            { u"👍🏽 {0}"_qs, u"{0} 👍🏽"_qs },
        });
    const auto sourcesIn = [](const QList<CompiledTemplate> &bucket) {
        QStringList sources;
        for (const auto &compiled : bucket)
            sources.append(compiled.sourceLiterals.join(u"{}"_qs));
        return sources;
    };
    EXPECT_EQ(catalog.byPrefix.size(), 3);
    // Heaviest first within a bucket.
    EXPECT_EQ(sourcesIn(catalog.byPrefix.value(u"Del"_qs)), (QStringList { u"Delete {} of {}?"_qs, u"Delete {}"_qs }));
    EXPECT_EQ(sourcesIn(catalog.byPrefix.value(u"Go"_qs)), QStringList { u"Go{} now"_qs });
    EXPECT_EQ(sourcesIn(catalog.byPrefix.value(u"👍🏽 "_qs)), QStringList { u"👍🏽 {}"_qs });
    EXPECT_EQ(catalog.bySuffix.size(), 3);
    EXPECT_EQ(sourcesIn(catalog.bySuffix.value(u"ted"_qs)), QStringList { u"{} files selected"_qs });
    EXPECT_EQ(sourcesIn(catalog.bySuffix.value(u"one"_qs)), QStringList { u"x{} done"_qs });
    EXPECT_EQ(sourcesIn(catalog.bySuffix.value(u"ab"_qs)), QStringList { u"x{}ab"_qs });

    struct Case
    {
        QString en;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        { u"Delete 3 of 10?"_qs, u"3 von 10 löschen?"_qs },
        { u"Delete notes"_qs, u"notes löschen"_qs },
        { u"Go home now"_qs, u"Los home"_qs },
        { u"12 files selected"_qs, u"12 Dateien ausgewählt"_qs },
        { u"x1 done"_qs, u"x1 fertig"_qs },
        { u"y1 done"_qs, std::nullopt }, // found by its suffix, but the leading "x" is still required
        { u"x1y"_qs, std::nullopt }, // could not be indexed
        { u"Empty box"_qs, std::nullopt },
        { u"x1ab"_qs, u"1AB"_qs },
        { u"xab"_qs, std::nullopt }, // too short for its literals and a value
        { u"ab"_qs, std::nullopt }, // texts of one or two characters never match
        { u"👍🏽 yes"_qs, u"yes 👍🏽"_qs },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.en.toStdString());
        EXPECT_EQ(show(catalog.lookup(std::nullopt, c.en)), show(c.expected));
    }
}

TEST(LoadedLanguageCatalog, ExactStringsComeFirst)
{
    const LoadedLanguageCatalog catalog(
        {
            { u"close.key"_qs, u"Schließen (Schlüssel)"_qs },
            { u"Close"_qs, u"Schließen"_qs },
            { u"Delete all"_qs, u"Alle löschen"_qs },
            { u"Blank"_qs, QString() },
        },
        { { u"Delete {0}"_qs, u"{0} löschen"_qs } });
    EXPECT_FALSE(catalog.strings.contains(u"Blank"_qs));
    struct Case
    {
        std::optional<QString> key;
        QString en;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        { u"close.key"_qs, u"Close"_qs, u"Schließen (Schlüssel)"_qs },
        { u"missing.key"_qs, u"Close"_qs, u"Schließen"_qs },
        { std::nullopt, u"Delete all"_qs, u"Alle löschen"_qs },
        { std::nullopt, u"Delete mail"_qs, u"mail löschen"_qs },
        // Templates apply to the English text, never to the key.
        { u"Delete key"_qs, u"Remove"_qs, std::nullopt },
        { std::nullopt, u"Blank"_qs, std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.en.toStdString());
        EXPECT_EQ(show(catalog.lookup(c.key, c.en)), show(c.expected));
    }
}

// Weights count characters: a flag and a keycap are one each, and a match never ends inside one.
TEST(CompiledTemplate, WeighsAndMatchesWholeCharacters)
{
    const auto flag = CompiledTemplate::compile(u"🚀🇩🇪 {0}"_qs, u"{0} 🚀"_qs);
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->literalWeight, 3);
    EXPECT_EQ(flag->apply(u"🚀🇩🇪 go"_qs), u"go 🚀"_qs);

    const auto keycap = CompiledTemplate::compile(u"{0} 1\u20E3"_qs, u"#{0}"_qs);
    ASSERT_TRUE(keycap);
    EXPECT_EQ(keycap->literalWeight, 2);
    EXPECT_EQ(keycap->apply(u"top 1\u20E3"_qs), u"#top"_qs);
    // the digit alone is not the keycap's character, beside Devanagari as anywhere
    const auto digit = CompiledTemplate::compile(u"x1{0}"_qs, u"#{0}"_qs);
    ASSERT_TRUE(digit);
    EXPECT_EQ(digit->apply(u"x1\u20E3क"_qs), std::nullopt);
    EXPECT_EQ(digit->apply(u"x1क"_qs), u"#क"_qs);
}

TEST(GraphemeText, CountsAndSlicesCharacters)
{
    struct Case
    {
        QString text;
        qsizetype count;
        QString first3;
        QString last2;
    };
    const Case cases[] = {
        { u"Hello"_qs, 5, u"Hel"_qs, u"lo"_qs },
        { u"ab"_qs, 2, u"ab"_qs, u"ab"_qs },
        { u""_qs, 0, u""_qs, u""_qs },
        { u"a\r\nb"_qs, 3, u"a\r\nb"_qs, u"\r\nb"_qs },
        { u"Re\u0301sume\u0301"_qs, 6, u"Re\u0301s"_qs, u"me\u0301"_qs },
        { u"👍🏽👍🏽x"_qs, 3, u"👍🏽👍🏽x"_qs, u"👍🏽x"_qs },
        { u"日本語です"_qs, 5, u"日本語"_qs, u"です"_qs },
        // a flag after an emoji outside the Basic Multilingual Plane; a keycap beside Devanagari
        { u"🚀🇩🇪ab"_qs, 4, u"🚀🇩🇪a"_qs, u"ab"_qs },
        { u"x1\u20E3क"_qs, 3, u"x1\u20E3क"_qs, u"1\u20E3क"_qs },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const GraphemeText text(c.text);
        EXPECT_EQ(text.count(), c.count);
        EXPECT_EQ(text.first(3), c.first3);
        EXPECT_EQ(text.last(2), c.last2);
    }
}

} // namespace
