/*
 * Tests release-log records that are read from and written to one JSON object per line, how their
 * localized summary and details fall back across languages, and the reader that loads a .jsonl
 * file, filters it by app and returns the newest record first. The fixture data live in the
 * release-bundle folder under SWIVRA_TEST_DATA_DIR. The last test reads the history shipped with
 * the app itself and checks each record against the running version and the semantic-versioning
 * transition rules.
 */
#include "kit/logging/QuorAppVersion.h"
#include "kit/release/QuorReleaseLogReader.h"
#include "kit/release/QuorReleaseLogRecord.h"
#include "kit/release/QuorSemVer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

// SWIVRA_TEST_DATA_DIR is a string literal from the build, joined to the folder name by literal
// concatenation.
const QString testBundleDirectory = QStringLiteral(SWIVRA_TEST_DATA_DIR "/release-bundle");

std::optional<QuorReleaseLogRecord> decode(const char *line)
{
    return QuorReleaseLogRecord::fromJsonLine(QByteArray(line));
}

TEST(QuorReleaseLogRecord, MissingAndNullKeysTakeTheDefaults)
{
    // A missing key and an explicit null give the same result: the default-constructed record.
    for (const char *line : { "{}", R"({"section":null,"bumpKind":null,"toBuild":null,"details":null})" }) {
        const auto record = decode(line);
        ASSERT_TRUE(record.has_value()) << line;
        EXPECT_EQ(*record, QuorReleaseLogRecord {}) << line;
        EXPECT_EQ(record->section, u"Changed");
        EXPECT_EQ(record->bumpKind, u"patch");
        EXPECT_EQ(record->toBuild, 100);
        EXPECT_EQ(record->fromBuild, 0);
        EXPECT_EQ(record->fromVersion, u"0.0.0");
        EXPECT_EQ(record->toVersion, u"1.0.0");
    }
}

TEST(QuorReleaseLogRecord, WrongTypesRefuseTheRecord)
{
    // Each line is refused: a build number as a string, a fractional build, a number beyond
    // integer range, a summary that is a number, details that are not an array or hold a
    // non-string, an i18n entry of the wrong shape, an i18n value that is not an object, a top
    // level that is not an object, or truncated JSON.
    const char *lines[] = {
        R"({"toBuild":"100"})",
        R"({"toBuild":100.5})",
        R"({"fromBuild":1e300})",
        R"({"summary":5})",
        R"({"details":"one"})",
        R"({"details":["one",2]})",
        R"({"summary_i18n":{"tr":["x"]}})",
        R"({"details_i18n":{"tr":"x"}})",
        R"({"details_i18n":[]})",
        R"([1,2])",
        R"("text")",
        R"({"app":"x")",
    };
    for (const char *line : lines)
        EXPECT_EQ(decode(line), std::nullopt) << line;
    // A whole number written with a fraction part is still a whole number; unknown keys are ignored.
    EXPECT_EQ(decode(R"({"toBuild":110.0,"extra":true})")->toBuild, 110);
}

TEST(QuorReleaseLogRecord, EncodesEveryKeyInTableOrderAndReadsItBack)
{
    QuorReleaseLogRecord record;
    record.timestamp = "2026-03-01T08:00:00Z";
    record.app = "Swivra";
    record.fromVersion = "1.0.1";
    record.toVersion = "1.1.0";
    record.fromBuild = 101;
    record.toBuild = 110;
    record.bumpKind = "minor";
    record.section = "Added";
    record.summary = "Scopes \"quoted\"";
    record.details = { "a", "b" };
    record.gitCommit = "abc123";
    record.summaryI18n = { { "tr", "Kapsamlar" }, { "en", "Scopes" } };
    record.detailsI18n = { { "tr", { "ç" } } };

    // Keys come out in a fixed order. The i18n maps are written sorted by language code because
    // QMap keeps its keys ordered, and the embedded quotes are escaped.
    const QByteArray line = record.toJsonLine();
    EXPECT_EQ(line,
        R"({"timestamp":"2026-03-01T08:00:00Z","app":"Swivra","fromVersion":"1.0.1","toVersion":"1.1.0",)"
        R"("fromBuild":101,"toBuild":110,"bumpKind":"minor","section":"Added","summary":"Scopes \"quoted\"",)"
        R"("details":["a","b"],"gitCommit":"abc123","summary_i18n":{"en":"Scopes","tr":"Kapsamlar"},)"
        R"("details_i18n":{"tr":["ç"]}})");
    // Writing and then reading back gives an equal record, so the encoding loses no field.
    EXPECT_EQ(QuorReleaseLogRecord::fromJsonLine(line), record);
    // The id joins timestamp, app, target version and target build with hyphens.
    EXPECT_EQ(record.id(), u"2026-03-01T08:00:00Z-Swivra-1.1.0-110");
    EXPECT_EQ(record.shortDate(), u"2026-03-01");
    // shortDate gives the date part of the timestamp; an empty timestamp gives an empty string,
    // and one shorter than a date is returned whole.
    EXPECT_EQ(QuorReleaseLogRecord {}.shortDate(), u"");
    QuorReleaseLogRecord shortStamp;
    shortStamp.timestamp = "2026";
    EXPECT_EQ(shortStamp.shortDate(), u"2026");
}

TEST(QuorReleaseLogRecord, LocalizedTextsFollowTheFallbackChain)
{
    struct Case
    {
        const char *name;
        QMap<QString, QString> summaries;
        QuorLanguage language;
        const char *expected;
    };
    // Fallback chain: the own language, then its sibling (pt-PT to pt-BR and zh-Hant to zh-Hans,
    // never the reverse), then English, then the plain text; an empty entry counts as missing.
    const Case cases[] = {
        { "own language", { { "pt-PT", "PT" }, { "pt-BR", "BR" }, { "en", "EN" } }, QuorLanguage::ptPT, "PT" },
        { "sibling for pt-PT", { { "pt-BR", "BR" }, { "en", "EN" } }, QuorLanguage::ptPT, "BR" },
        { "empty own is skipped", { { "pt-PT", "" }, { "pt-BR", "BR" } }, QuorLanguage::ptPT, "BR" },
        { "then English", { { "pt-PT", "" }, { "pt-BR", "" }, { "en", "EN" } }, QuorLanguage::ptPT, "EN" },
        { "then the plain summary", { { "pt-PT", "" } }, QuorLanguage::ptPT, "plain" },
        { "sibling for zh-Hant", { { "zh-Hans", "简" } }, QuorLanguage::zhHant, "简" },
        { "no sibling for pt-BR", { { "pt-PT", "PT" }, { "en", "EN" } }, QuorLanguage::ptBR, "EN" },
        { "no sibling for zh-Hans", { { "zh-Hant", "繁" } }, QuorLanguage::zhHans, "plain" },
        { "Turkish", { { "tr", "TR" }, { "en", "EN" } }, QuorLanguage::tr, "TR" },
    };
    for (const Case &c : cases) {
        QuorReleaseLogRecord record;
        record.summary = "plain";
        record.summaryI18n = c.summaries;
        EXPECT_EQ(record.localizedSummary(c.language), QString::fromUtf8(c.expected)) << c.name;

        QuorReleaseLogRecord listed;
        listed.details = { "plain" };
        for (auto it = c.summaries.cbegin(); it != c.summaries.cend(); ++it)
            listed.detailsI18n.insert(it.key(), it.value().isEmpty() ? QStringList() : QStringList { it.value() });
        EXPECT_EQ(listed.localizedDetails(c.language), QStringList { QString::fromUtf8(c.expected) }) << c.name;
    }
}

TEST(QuorReleaseLogReader, NewestFirstFilteredByAppIgnoringCase)
{
    const QString path = testBundleDirectory + "/release-log.jsonl";
    // "swivra" matches the app name regardless of case; three of the four records belong to it.
    const auto swivra = QuorReleaseLogReader::load(path, QStringLiteral("swivra"));
    ASSERT_EQ(swivra.size(), 3);
    EXPECT_EQ(swivra[0].toVersion, u"1.1.0");
    EXPECT_EQ(swivra[1].toVersion, u"1.0.1");
    EXPECT_EQ(swivra[1].localizedSummary(QuorLanguage::tr), u"Düzeltmeler");
    EXPECT_EQ(swivra[1].section, u"Changed");
    EXPECT_EQ(swivra[1].toBuild, 100);
    EXPECT_EQ(swivra[2].toVersion, u"1.0.0");
    EXPECT_EQ(swivra[2].details, (QStringList { "One", "Two" }));

    // No filter returns every record, including the one from the other app.
    const auto everything = QuorReleaseLogReader::load(path, std::nullopt);
    ASSERT_EQ(everything.size(), 4);
    EXPECT_EQ(everything[2].app, u"Other Tool");
    EXPECT_TRUE(QuorReleaseLogReader::load(path, QStringLiteral("Nobody")).isEmpty());
}

TEST(QuorReleaseLogReader, MissingOrEmptyFilesGiveNoRecords)
{
    QTemporaryDir folder;
    EXPECT_TRUE(QuorReleaseLogReader::load(folder.filePath("absent.jsonl"), std::nullopt).isEmpty());
    QFile empty(folder.filePath("empty.jsonl"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_TRUE(QuorReleaseLogReader::load(empty.fileName(), std::nullopt).isEmpty());
    // A directory path also yields no records instead of an error.
    EXPECT_TRUE(QuorReleaseLogReader::load(folder.path(), std::nullopt).isEmpty());
    // The last line needs no line feed; CR LF line ends are not JSON whitespace problems.
    EXPECT_EQ(QuorReleaseLogReader::records("{\"app\":\"a\"}\r\n{\"app\":\"b\"}", std::nullopt).size(), 2);
}

TEST(QuorReleaseLogReader, LoadBundledLooksInTheBundlesResources)
{
    // A bundle whose resources lie in the test folder finds the log, while a default-constructed
    // bundle finds nothing.
    const QuorBundle bundle({}, testBundleDirectory);
    EXPECT_EQ(QuorReleaseLogReader::loadBundled(QStringLiteral("Swivra"), bundle).size(), 3);
    EXPECT_TRUE(QuorReleaseLogReader::loadBundled(QStringLiteral("Swivra"), QuorBundle()).isEmpty());
}

TEST(QuorReleaseLogReader, TheShippedHistoryDescribesTheRunningVersion)
{
    const auto releases = QuorReleaseLogReader::loadBundled(QStringLiteral("Swivra"), QuorBundle::main());
    ASSERT_FALSE(releases.isEmpty());
    // The newest shipped record must name the version the app reports as running.
    EXPECT_EQ(releases.first().toVersion, QuorAppVersion::current().shortVersion);
    for (const QuorReleaseLogRecord &record : releases) {
        EXPECT_FALSE(record.localizedSummary(QuorLanguage::en).isEmpty()) << qPrintable(record.id());
        EXPECT_FALSE(record.localizedSummary(QuorLanguage::tr).isEmpty()) << qPrintable(record.id());
        // Each record needs distinct English and Turkish summaries, the same number of details in
        // both, a full ten-character date and a version step its bump kind allows.
        EXPECT_NE(record.localizedSummary(QuorLanguage::tr), record.localizedSummary(QuorLanguage::en));
        EXPECT_EQ(record.localizedDetails(QuorLanguage::tr).size(), record.localizedDetails(QuorLanguage::en).size());
        EXPECT_EQ(record.shortDate().size(), 10);
        const auto from = QuorSemVer::parsing(record.fromVersion);
        const auto to = QuorSemVer::parsing(record.toVersion);
        const auto kind = quorVersionBumpKindFromRawValue(record.bumpKind);
        ASSERT_TRUE(from && to && kind) << qPrintable(record.id());
        EXPECT_TRUE(QuorSemVer::validateTransition(*from, *to, *kind).hasValue()) << qPrintable(record.id());
    }
}

} // namespace
