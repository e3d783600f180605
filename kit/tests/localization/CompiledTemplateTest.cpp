/*
 * Tests CompiledTemplate, which splits an English source at placeholders {0}, {1} and so on into
 * literals, weighs those literals in user-perceived characters, and turns a matching English text
 * into its translated target. Also tests LoadedLanguageCatalog, which keeps exact strings and
 * files templates into buckets by a literal's first or last characters, and GraphemeText, which
 * counts and slices by such characters. Each table case runs under SCOPED_TRACE, so a failure
 * names its input.
 */
#include "kit/localization/CompiledTemplate.h"

#include "CapturedWarnings.h"
#include "kit/localization/GraphemeText.h"
#include "kit/localization/LoadedLanguageCatalog.h"

#include <gtest/gtest.h>

using namespace swivra;

namespace {

// Renders an optional translation as a quoted string or as none, so an empty translation and no
// translation print differently in a failure.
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
    // Worked weight: "Delete {0} of {1}?" leaves "Delete ", " of " and "?", giving 7 + 4 + 1 = 12
    // characters. In these cases "x{0}y" compiles at weight 2, while "{0}!" at weight 1 and
    // "{0}{1}" at weight 0 do not.
    const Case cases[] = {
        { QStringLiteral("{0} files selected"), true, { QStringLiteral(""), QStringLiteral(" files selected") }, 15 },
        { QStringLiteral("Delete {0} of {1}?"), true,
            { QStringLiteral("Delete "), QStringLiteral(" of "), QStringLiteral("?") }, 12 },
        { QStringLiteral("Size: {0}{1}"), true, { QStringLiteral("Size: "), QStringLiteral(""), QStringLiteral("") },
            6 },
        // A "{1}" before "{0}" is literal text.
        { QStringLiteral("{1} of {0}"), true, { QStringLiteral("{1} of "), QStringLiteral("") }, 7 },
        { QStringLiteral("x{0}y"), true, { QStringLiteral("x"), QStringLiteral("y") }, 2 },
        // Weights count characters, not UTF-16 code units.
        { QStringLiteral("👍🏽 {0}"), true, { QStringLiteral("👍🏽 "), QStringLiteral("") }, 2 },
        { QStringLiteral("{0}{1}"), false, {}, 0 },
        { QStringLiteral("Hello {1}"), false, {}, 0 },
        { QStringLiteral("{0}!"), false, {}, 0 },
        { QStringLiteral("No placeholder"), false, {}, 0 },
        { QStringLiteral("{0 }"), false, {}, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const auto compiled = CompiledTemplate::compile(c.source, QStringLiteral("target"));
        ASSERT_EQ(compiled.has_value(), c.compiles);
        if (!compiled)
            continue;
        EXPECT_EQ(compiled->sourceLiterals, c.literals);
        // There is one more literal than there are placeholders: the text before, between and
        // after them.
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
    // Worked match: "Delete 3 of 10?" loses "Delete " and "?", and the rest splits at the first "
    // of " into {0} = "3" and {1} = "10". An empty value, as in " files selected" or "Delete  of
    // 10?", yields no translation. With a single placeholder, "{1}" is plain text, so "{1} of 5"
    // gives {0} = "5" and the target keeps its own "{1}".
    const Case cases[] = {
        { QStringLiteral("{0} files selected"), QStringLiteral("{0} Dateien ausgewählt"),
            QStringLiteral("12 files selected"), QStringLiteral("12 Dateien ausgewählt") },
        { QStringLiteral("{0} files selected"), QStringLiteral("{0} Dateien ausgewählt"),
            QStringLiteral(" files selected"), std::nullopt },
        { QStringLiteral("{0} files selected"), QStringLiteral("{0} Dateien ausgewählt"), QStringLiteral("12 files"),
            std::nullopt },
        { QStringLiteral("Delete {0} of {1}?"), QStringLiteral("{0} von {1} löschen?"),
            QStringLiteral("Delete 3 of 10?"), QStringLiteral("3 von 10 löschen?") },
        { QStringLiteral("Delete {0} of {1}?"), QStringLiteral("{0} von {1} löschen?"),
            QStringLiteral("Delete  of 10?"), std::nullopt },
        { QStringLiteral("Delete {0} of {1}?"), QStringLiteral("{0} von {1} löschen?"), QStringLiteral("Delete 3 of ?"),
            std::nullopt },
        { QStringLiteral("Delete {0} of {1}?"), QStringLiteral("{0} von {1} löschen?"),
            QStringLiteral("Delete 3 or 10?"), std::nullopt },
        // Values may come in any order and more than once in the target; the first middle literal wins.
        { QStringLiteral("{0} and {1}"), QStringLiteral("{1} und {0}, {1}"), QStringLiteral("A and B and C"),
            QStringLiteral("B and C und A, B and C") },
        { QStringLiteral("Size: {0}{1}"), QStringLiteral("{0}{1}"), QStringLiteral("Size: 12"), std::nullopt },
        { QStringLiteral("{1} of {0}"), QStringLiteral("{0} von {1}"), QStringLiteral("{1} of 5"),
            QStringLiteral("5 von {1}") },
        // Leading and trailing literals that overlap in the text leave no room for a value.
        { QStringLiteral("ab{0}ba"), QStringLiteral("{0}"), QStringLiteral("aba"), std::nullopt },
        { QStringLiteral("ab{0}ba"), QStringLiteral("{0}"), QStringLiteral("abba"), std::nullopt },
        // A value that looks like a placeholder is put in as it is, never substituted again.
        { QStringLiteral("Open {0} in {1}"), QStringLiteral("{1}: {0}"), QStringLiteral("Open {1} in Tab"),
            QStringLiteral("Tab: {1}") },
        // Only the exact placeholder forms are replaced.
        { QStringLiteral("Close {0}"), QStringLiteral("{0} {01} {+0} { 0} {2} schließen"), QStringLiteral("Close Mail"),
            QStringLiteral("Mail {01} {+0} { 0} {2} schließen") },
        // A literal must end on a character boundary: "e" + combining accent is one character.
        { QStringLiteral("Re{0}"), QStringLiteral("[{0}]"), QStringLiteral("Re\u0301glages"), std::nullopt },
        { QStringLiteral("Re{0}"), QStringLiteral("[{0}]"), QStringLiteral("Reglages"), QStringLiteral("[glages]") },
        { QStringLiteral("👍🏽 {0}"), QStringLiteral("{0} 👍🏽"), QStringLiteral("👍🏽 yes"),
            QStringLiteral("yes 👍🏽") },
        // Runs of braces around and between placeholders stay literal text.
        { QStringLiteral("Close {0}"), QStringLiteral("{{0}} {{{1}}} {") + QString(300, u'{') + QStringLiteral("0}"),
            QStringLiteral("Close Mail"),
            QStringLiteral("{Mail} {{{1}}} {") + QString(299, u'{') + QStringLiteral("Mail") },
        { QStringLiteral("Close {0}"), QString(500, u'{') + QStringLiteral("}"), QStringLiteral("Close Mail"),
            QString(500, u'{') + QStringLiteral("}") },
        { QStringLiteral("Close {0}"), QStringLiteral("{0") + QString(20, u'0') + QStringLiteral("}{123456789012}{0"),
            QStringLiteral("Close Mail"),
            QStringLiteral("{0") + QString(20, u'0') + QStringLiteral("}{123456789012}{0") },
        // A translation may be a few times longer than its English text, not without bound.
        { QStringLiteral("Close {0}"), QStringLiteral("{0}").repeated(250), QStringLiteral("Close Mail"),
            QStringLiteral("Mail").repeated(250) },
        { QStringLiteral("Close {0}"), QStringLiteral("{0}").repeated(2000), QStringLiteral("Close Mail"),
            std::nullopt },
        { QStringLiteral("Close {0}"), QString(CompiledTemplate::maxResultSize(10), u'x'), QStringLiteral("Close Mail"),
            QString(CompiledTemplate::maxResultSize(10), u'x') },
        { QStringLiteral("Close {0}"), QString(CompiledTemplate::maxResultSize(10) + 1, u'x'),
            QStringLiteral("Close Mail"), std::nullopt },
        { QStringLiteral("Close {0}"), QStringLiteral("{0}") + QString(CompiledTemplate::maxResultSize(10) - 3, u'x'),
            QStringLiteral("Close Mail"), std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " on " + c.text.toStdString());
        const auto compiled = CompiledTemplate::compile(c.source, c.target);
        ASSERT_TRUE(compiled);
        // The last cases bound the result. "Close Mail" is 10 characters; a target of exactly
        // maxResultSize(10) letters passes and one more fails. "{0}" plus maxResultSize(10) - 3
        // letters also fails, because putting in the four-character "Mail" makes the result one
        // character over.
        EXPECT_EQ(show(compiled->apply(c.text)), show(c.expected));
    }
}

TEST(LoadedLanguageCatalog, IndexesTemplatesByPrefixAndSuffix)
{
    // The first argument holds the exact strings, the second the source-to-target templates. The
    // expected keys show the filing: a leading literal of two or more characters files a template
    // under its first three characters or fewer ("Del", "Go", the emoji prefix). This is preferred
    // even when the trailing literal is longer, as for "Go{0} now". Otherwise a trailing literal
    // of two or more characters is used, keyed by its last three ("ted", "one", "ab"). "x{0}y" has
    // one character at each end and gets no bucket.
    const LoadedLanguageCatalog catalog({},
        {
            { QStringLiteral("Delete {0} of {1}?"), QStringLiteral("{0} von {1} löschen?") },
            { QStringLiteral("Delete {0}"), QStringLiteral("{0} löschen") },
            { QStringLiteral("Go{0} now"), QStringLiteral("Los{0}") },
            { QStringLiteral("{0} files selected"), QStringLiteral("{0} Dateien ausgewählt") },
            { QStringLiteral("x{0} done"), QStringLiteral("x{0} fertig") },
            { QStringLiteral("x{0}ab"), QStringLiteral("{0}AB") },
            { QStringLiteral("x{0}y"), QStringLiteral("dropped") },
            { QStringLiteral("Empty {0}"), QString() },
            { QStringLiteral("👍🏽 {0}"), QStringLiteral("{0} 👍🏽") },
        });
    // Rebuilds each entry's source with "{}" in place of its placeholders, so a bucket compares as
    // readable strings in its stored order.
    const auto sourcesIn = [](const QList<CompiledTemplate> &bucket) {
        QStringList sources;
        for (const auto &compiled : bucket)
            sources.append(compiled.sourceLiterals.join(QStringLiteral("{}")));
        return sources;
    };
    // The "Del" order follows the weights: 12 for "Delete {} of {}?" and 7 for "Delete {}".
    EXPECT_EQ(catalog.byPrefix.size(), 3);
    // Heaviest first within a bucket.
    EXPECT_EQ(sourcesIn(catalog.byPrefix.value(QStringLiteral("Del"))),
        (QStringList { QStringLiteral("Delete {} of {}?"), QStringLiteral("Delete {}") }));
    EXPECT_EQ(sourcesIn(catalog.byPrefix.value(QStringLiteral("Go"))), QStringList { QStringLiteral("Go{} now") });
    EXPECT_EQ(
        sourcesIn(catalog.byPrefix.value(QStringLiteral("👍🏽 "))), QStringList { QStringLiteral("👍🏽 {}") });
    EXPECT_EQ(catalog.bySuffix.size(), 3);
    EXPECT_EQ(
        sourcesIn(catalog.bySuffix.value(QStringLiteral("ted"))), QStringList { QStringLiteral("{} files selected") });
    EXPECT_EQ(sourcesIn(catalog.bySuffix.value(QStringLiteral("one"))), QStringList { QStringLiteral("x{} done") });
    EXPECT_EQ(sourcesIn(catalog.bySuffix.value(QStringLiteral("ab"))), QStringList { QStringLiteral("x{}ab") });

    struct Case
    {
        QString en;
        std::optional<QString> expected;
    };
    // Worked: "Go home now" is found under "Go", its value is " home" with the leading space, and
    // the target "Los{0}" gives "Los home". "x1ab" needs "x", a value and "ab", so at least four
    // characters.
    const Case cases[] = {
        { QStringLiteral("Delete 3 of 10?"), QStringLiteral("3 von 10 löschen?") },
        { QStringLiteral("Delete notes"), QStringLiteral("notes löschen") },
        { QStringLiteral("Go home now"), QStringLiteral("Los home") },
        { QStringLiteral("12 files selected"), QStringLiteral("12 Dateien ausgewählt") },
        { QStringLiteral("x1 done"), QStringLiteral("x1 fertig") },
        { QStringLiteral("y1 done"), std::nullopt }, // found by its suffix, but the leading "x" is still required
        { QStringLiteral("x1y"), std::nullopt }, // could not be indexed
        { QStringLiteral("Empty box"), std::nullopt },
        { QStringLiteral("x1ab"), QStringLiteral("1AB") },
        { QStringLiteral("xab"), std::nullopt }, // too short for its literals and a value
        { QStringLiteral("ab"), std::nullopt }, // texts of one or two characters never match
        { QStringLiteral("👍🏽 yes"), QStringLiteral("yes 👍🏽") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.en.toStdString());
        EXPECT_EQ(show(catalog.lookup(std::nullopt, c.en)), show(c.expected));
    }
}

TEST(LoadedLanguageCatalog, ExactStringsComeFirst)
{
    // Exact strings map both keys and English texts to translations; the empty translation for
    // "Blank" is not stored, so looking up "Blank" finds nothing.
    const LoadedLanguageCatalog catalog(
        {
            { QStringLiteral("close.key"), QStringLiteral("Schließen (Schlüssel)") },
            { QStringLiteral("Close"), QStringLiteral("Schließen") },
            { QStringLiteral("Delete all"), QStringLiteral("Alle löschen") },
            { QStringLiteral("Blank"), QString() },
        },
        { { QStringLiteral("Delete {0}"), QStringLiteral("{0} löschen") } });
    EXPECT_FALSE(catalog.strings.contains(QStringLiteral("Blank")));
    struct Case
    {
        std::optional<QString> key;
        QString en;
        std::optional<QString> expected;
    };
    // The cases fix the order: the key's own string first, then the English text's exact string,
    // then templates on the English text. "missing.key" falls back to "Close", and "Delete all"
    // takes its exact string over the template, which would have given "all löschen".
    const Case cases[] = {
        { QStringLiteral("close.key"), QStringLiteral("Close"), QStringLiteral("Schließen (Schlüssel)") },
        { QStringLiteral("missing.key"), QStringLiteral("Close"), QStringLiteral("Schließen") },
        { std::nullopt, QStringLiteral("Delete all"), QStringLiteral("Alle löschen") },
        { std::nullopt, QStringLiteral("Delete mail"), QStringLiteral("mail löschen") },
        // Templates apply to the English text, never to the key.
        { QStringLiteral("Delete key"), QStringLiteral("Remove"), std::nullopt },
        { std::nullopt, QStringLiteral("Blank"), std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.en.toStdString());
        EXPECT_EQ(show(catalog.lookup(c.key, c.en)), show(c.expected));
    }
}

// Weights count characters: a flag and a keycap are one each, and a match never ends inside one.
TEST(CompiledTemplate, WeighsAndMatchesWholeCharacters)
{
    // Weight 3: the rocket, the flag made of two regional indicators, and the space.
    const auto flag = CompiledTemplate::compile(QStringLiteral("🚀🇩🇪 {0}"), QStringLiteral("{0} 🚀"));
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->literalWeight, 3);
    EXPECT_EQ(flag->apply(QStringLiteral("🚀🇩🇪 go")), QStringLiteral("go 🚀"));

    // Weight 2: the space and the keycap, which is a digit followed by its combining enclosing
    // mark.
    const auto keycap = CompiledTemplate::compile(QStringLiteral("{0} 1\u20E3"), QStringLiteral("#{0}"));
    ASSERT_TRUE(keycap);
    EXPECT_EQ(keycap->literalWeight, 2);
    EXPECT_EQ(keycap->apply(QStringLiteral("top 1\u20E3")), QStringLiteral("#top"));
    // the digit alone is not the keycap's character, beside Devanagari as anywhere
    const auto digit = CompiledTemplate::compile(QStringLiteral("x1{0}"), QStringLiteral("#{0}"));
    ASSERT_TRUE(digit);
    EXPECT_EQ(digit->apply(QStringLiteral("x1\u20E3क")), std::nullopt);
    EXPECT_EQ(digit->apply(QStringLiteral("x1क")), QStringLiteral("#क"));
}

TEST(LoadedLanguageCatalog, BucketsHoldOnlyTheHeaviestTemplates)
{
    // Many templates that begin alike, and as many that end alike: a lookup would try them all.
    QHash<QString, QString> templates;
    // Three times the bucket limit share the prefix "Del", and as many share the suffix "end".
    // Each added "z" makes template i one character heavier than template i - 1.
    const qsizetype many = 3 * LoadedLanguageCatalog::maxTemplatesPerBucket;
    for (qsizetype i = 0; i < many; ++i) {
        const QString filler(i, u'z');
        templates.insert(
            QStringLiteral("Del") + filler + QStringLiteral(" {0}"), QStringLiteral("D") + QString::number(i));
        templates.insert(
            QStringLiteral("{0} ") + filler + QStringLiteral("end"), QStringLiteral("E") + QString::number(i));
    }
    templates.insert(QStringLiteral("Open {0}"), QStringLiteral("{0} öffnen"));
    // The capture is installed before the catalog is built, so the refusal warning logged while
    // the catalog is built is caught.
    CapturedWarnings warnings("quor.localization.packs");
    const LoadedLanguageCatalog catalog({}, templates);
    EXPECT_EQ(catalog.byPrefix.value(QStringLiteral("Del")).size(), LoadedLanguageCatalog::maxTemplatesPerBucket);
    EXPECT_EQ(catalog.bySuffix.value(QStringLiteral("end")).size(), LoadedLanguageCatalog::maxTemplatesPerBucket);
    EXPECT_EQ(catalog.byPrefix.value(QStringLiteral("Ope")).size(), 1);
    // With a limit of M, each family has 3M templates and keeps M, so 2M are refused per family
    // and 4M in all, which equals 2 * (many - M).
    EXPECT_TRUE(warnings.joined().contains(QString::number(2 * (many - LoadedLanguageCatalog::maxTemplatesPerBucket))
        + QStringLiteral(" templates refused")))
        << warnings.joined().toStdString();
    struct Case
    {
        QString en;
        std::optional<QString> expected;
    };
    // The heaviest template of each family has many - 1 z's; a text built on it must still match,
    // which shows that the kept entries are the heaviest ones.
    const QString heaviest(many - 1, u'z');
    const Case cases[] = {
        { QStringLiteral("Del") + heaviest + QStringLiteral(" x"), QStringLiteral("D") + QString::number(many - 1) },
        { QStringLiteral("x ") + heaviest + QStringLiteral("end"), QStringLiteral("E") + QString::number(many - 1) },
        { QStringLiteral("Del x"), std::nullopt }, // the lightest of the bucket was refused
        { QStringLiteral("x end"), std::nullopt },
        { QStringLiteral("Open Mail"), QStringLiteral("Mail öffnen") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.en.toStdString());
        EXPECT_EQ(show(catalog.lookup(std::nullopt, c.en)), show(c.expected));
    }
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
        { QStringLiteral("Hello"), 5, QStringLiteral("Hel"), QStringLiteral("lo") },
        { QStringLiteral("ab"), 2, QStringLiteral("ab"), QStringLiteral("ab") },
        { QStringLiteral(""), 0, QStringLiteral(""), QStringLiteral("") },
        { QStringLiteral("a\r\nb"), 3, QStringLiteral("a\r\nb"), QStringLiteral("\r\nb") },
        { QStringLiteral("Re\u0301sume\u0301"), 6, QStringLiteral("Re\u0301s"), QStringLiteral("me\u0301") },
        { QStringLiteral("👍🏽👍🏽x"), 3, QStringLiteral("👍🏽👍🏽x"), QStringLiteral("👍🏽x") },
        { QStringLiteral("日本語です"), 5, QStringLiteral("日本語"), QStringLiteral("です") },
        // a flag after an emoji outside the Basic Multilingual Plane; a keycap beside Devanagari
        { QStringLiteral("🚀🇩🇪ab"), 4, QStringLiteral("🚀🇩🇪a"), QStringLiteral("ab") },
        { QStringLiteral("x1\u20E3क"), 3, QStringLiteral("x1\u20E3क"), QStringLiteral("1\u20E3क") },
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
