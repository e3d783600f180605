/*
 * Feeds TabConfigStore damaged, oversized and non-regular config and MRU files, and expects
 * loadConfig and loadMRU to return the defaults whole, never a partial read. Each case writes
 * old-dated files, snapshots the temporary folder, loads, and snapshots again. Any write, rename,
 * creation or removal by the store therefore shows as a changed snapshot. A last test checks that
 * hand edits which are still valid do load.
 */
#include "core/config/TabConfigStore.h"
#include "core/tests/config/ConfigPrinters.h"
#include "core/tests/config/FileTreeSnapshot.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace swivra;

namespace {

QByteArray nested(int depth, const QByteArray &open, const QByteArray &close)
{
    // All the opens come first, then all the closes: depth 3 with "[" and "]" gives "[[[]]]".
    return open.repeated(depth) + close.repeated(depth);
}

// Contents that must load as the defaults. Each one carries a setting that a lenient reader would
// pick up (5 columns, an excluded application, a remembered window), so a partial read shows.
struct BadContent
{
    const char *name;
    QByteArray config;
    QByteArray mru;
};

std::vector<BadContent> badContents()
{
    // The truncated, trailing-garbage, two-documents and array cases are cut from or wrapped
    // around these two valid documents.
    const QByteArray config
        = R"({"maxThumbnailsPerRow": 5, "excludedBundleIDs": ["com.example.mail"], "showHiddenApps": false})";
    const QByteArray mru = R"({"windowIDs":["cg-1","cg-2"],"appPIDs":[10,20]})";
    QByteArray binary;
    // 512 bytes from a fixed formula, so the content is the same on every run.
    for (int i = 0; i < 512; ++i)
        binary.append(char((i * 131 + 7) & 0xff));
    return {
        { "empty", "", "" },
        { "white space only", " \n\t\r\n", " \n" },
        { "truncated", config.left(config.size() / 2), mru.left(mru.size() - 3) },
        { "truncated inside a string", config.left(50), mru.left(17) },
        { "not UTF-8 in a string",
            R"({"maxThumbnailsPerRow": 5, "excludedBundleIDs": ["com.ex)"
            "\xe4"
            R"(mple"]})",
            R"({"windowIDs":["cg-)"
            "\xff\xfe"
            R"("],"appPIDs":[10]})" },
        { "overlong UTF-8",
            R"({"maxThumbnailsPerRow": 5, "excludedBundleIDs": [")"
            "\xc0\xaf"
            R"("]})",
            R"({"windowIDs":[")"
            "\xc0\xaf"
            R"("],"appPIDs":[10]})" },
        { "UTF-8 encoded surrogate",
            R"({"maxThumbnailsPerRow": 5, "excludedBundleIDs": [")"
            "\xed\xa0\x80"
            R"("]})",
            R"({"windowIDs":[")"
            "\xed\xa0\x80"
            R"("],"appPIDs":[10]})" },
        { "Latin-1 outside strings", "{\"maxThumbnailsPerRow\": 5, \xe4}", "{\"windowIDs\":[],\xe4\"appPIDs\":[]}" },
        { "UTF-16",
            QByteArray("\xff\xfe", 2)
                + QByteArray::fromRawData(reinterpret_cast<const char *>(u"{\"maxThumbnailsPerRow\": 5}"), 52),
            QByteArray("\xff\xfe", 2)
                + QByteArray::fromRawData(reinterpret_cast<const char *>(u"{\"windowIDs\":[],\"appPIDs\":[]}"), 58) },
        { "not JSON", "maxThumbnailsPerRow = 5\nshowHiddenApps = false\n", "cg-1 cg-2\n10 20\n" },
        { "binary", binary, binary },
        { "NUL inside", QByteArray(R"({"maxThumbnailsPerRow": 5)") + '\0' + "}",
            QByteArray(R"({"windowIDs":["cg-1")") + '\0' + R"(],"appPIDs":[]})" },
        { "trailing garbage", config + "x", mru + "]" },
        { "two documents", config + config, mru + mru },
        { "a JSON array", "[" + config + "]", "[" + mru + "]" },
        { "a JSON string", R"("maxThumbnailsPerRow")", R"("cg-1")" },
        { "a JSON number", "5", "10" },
        { "null", "null", "null" },
        { "deeply nested arrays", nested(100000, "[", "]"), nested(100000, "[", "]") },
        { "deeply nested objects", nested(100000, R"({"a":)", "}"), nested(100000, R"({"a":)", "}") },
        { "deep nesting inside a value",
            R"({"maxThumbnailsPerRow": 5, "futureSetting": )" + nested(100000, "[", "]") + "}",
            R"({"windowIDs":["cg-1"],"appPIDs":[10],"extra":)" + nested(100000, "[", "]") + "}" },
        { "nesting opened and never closed", QByteArray(200000, '['), QByteArray(200000, '{') },
        { "wrong types", R"({"maxThumbnailsPerRow": 5, "showHiddenApps": "false"})",
            R"({"windowIDs":"cg-1","appPIDs":[10]})" },
        { "wrong element types", R"({"maxThumbnailsPerRow": 5, "excludedBundleIDs": ["com.example.mail", 1]})",
            R"({"windowIDs":["cg-1"],"appPIDs":["10"]})" },
        { "unknown enumeration case", R"({"maxThumbnailsPerRow": 5, "thumbnailQuality": "ultra"})",
            R"({"windowIDs":["cg-1"]})" },
    };
}

class StoreBadInputTest : public ::testing::Test
{
protected:
    QTemporaryDir temp;
    TabConfigStore store { temp.path() };
};

TEST_F(StoreBadInputTest, DamagedFilesLoadAsDefaultsAndStayUntouched)
{
    for (const BadContent &bad : badContents()) {
        SCOPED_TRACE(bad.name);
        // Both files are rewritten before each snapshot, so the comparison covers only what the
        // two loads did.
        ASSERT_TRUE(writeOldFile(store.configFile(), bad.config));
        ASSERT_TRUE(writeOldFile(store.mruFile(), bad.mru));
        const FileTreeSnapshot before = FileTreeSnapshot::of(temp.path());
        // The whole default value is compared, so any single field picked up from a damaged file
        // fails here.
        EXPECT_EQ(store.loadConfig(), SwivraConfig::defaultConfig());
        EXPECT_EQ(store.loadMRU(), TabMRUState());
        EXPECT_EQ(FileTreeSnapshot::of(temp.path()), before);
    }
}

// A document of exactly `size` bytes: a valid one padded with trailing white space.
QByteArray paddedTo(const QByteArray &document, qint64 size)
{
    // For example, a 26-byte document padded to 30 bytes gets four trailing spaces.
    return document + QByteArray(size - document.size(), ' ');
}

TEST_F(StoreBadInputTest, FilesAboveTheSizeCapAreRefusedUnread)
{
    const QByteArray config = R"({"maxThumbnailsPerRow": 5})";
    const QByteArray mru = R"({"windowIDs":["cg-1"],"appPIDs":[10]})";
    const SwivraConfig five({ .maxThumbnailsPerRow = 5 });
    const TabMRUState one { { QStringLiteral("cg-1") }, { 10 } };

    // At the cap a valid file still loads; one byte more and it is refused.
    ASSERT_TRUE(writeOldFile(store.configFile(), paddedTo(config, TabConfigStore::maxConfigFileBytes)));
    ASSERT_TRUE(writeOldFile(store.mruFile(), paddedTo(mru, TabConfigStore::maxMRUFileBytes)));
    // The padding is white space after the object, which JSON allows, so a refusal one byte later
    // can only come from the size cap.
    EXPECT_EQ(store.loadConfig(), five);
    EXPECT_EQ(store.loadMRU(), one);
    ASSERT_TRUE(writeOldFile(store.configFile(), paddedTo(config, TabConfigStore::maxConfigFileBytes + 1)));
    ASSERT_TRUE(writeOldFile(store.mruFile(), paddedTo(mru, TabConfigStore::maxMRUFileBytes + 1)));
    EXPECT_EQ(store.loadConfig(), SwivraConfig::defaultConfig());
    EXPECT_EQ(store.loadMRU(), TabMRUState());

    // Tens of megabytes of otherwise valid JSON.
    QByteArray hugeConfig = R"({"maxThumbnailsPerRow": 5, "excludedBundleIDs": [)";
    QByteArray hugeMRU = R"({"appPIDs":[10],"windowIDs":[)";
    const QByteArray id = R"("com.example.an-application-with-a-long-identifier",)";
    // Whole identifiers are added until past 24 MiB, so both documents are still valid JSON once
    // closed. Only their size can make them load as defaults.
    while (hugeConfig.size() < 24 * 1024 * 1024) {
        hugeConfig += id;
        hugeMRU += id;
    }
    // Each appended id leaves a trailing comma, so a final element is needed before the arrays
    // close.
    hugeConfig += R"("last"]})";
    hugeMRU += R"("last"]})";
    ASSERT_TRUE(writeOldFile(store.configFile(), hugeConfig));
    ASSERT_TRUE(writeOldFile(store.mruFile(), hugeMRU));
    const FileTreeSnapshot before = FileTreeSnapshot::of(temp.path());
    EXPECT_EQ(store.loadConfig(), SwivraConfig::defaultConfig());
    EXPECT_EQ(store.loadMRU(), TabMRUState());
    EXPECT_EQ(FileTreeSnapshot::of(temp.path()), before);
}

TEST_F(StoreBadInputTest, EntriesThatAreNotRegularFilesLoadAsDefaults)
{
    const QString config = store.configFile();
    const QString mru = store.mruFile();
    // Each case puts something other than a regular file at both paths.
    const std::vector<std::pair<const char *, std::function<void()>>> cases {
        { "folders",
            [&] {
                ASSERT_TRUE(QDir().mkpath(config));
                ASSERT_TRUE(QDir().mkpath(mru));
            } },
        // Opening a FIFO for reading would wait for a writer forever.
        { "FIFOs",
            [&] {
                ASSERT_EQ(mkfifo(QFile::encodeName(config).constData(), 0600), 0);
                ASSERT_EQ(mkfifo(QFile::encodeName(mru).constData(), 0600), 0);
            } },
        { "dangling links",
            [&] {
                // The targets are never created, so following these links finds nothing.
                ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("gone-config")), config));
                ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("gone-mru")), mru));
            } },
    };
    for (const auto &[name, prepare] : cases) {
        SCOPED_TRACE(name);
        // The previous case may have left a file, FIFO, link or folder, so both kinds of removal
        // are tried. Results are ignored because one of each pair has nothing to remove.
        QFile::remove(config);
        QFile::remove(mru);
        QDir(config).removeRecursively();
        QDir(mru).removeRecursively();
        prepare();
        // The snapshot is taken after prepare, so it records the folder, FIFO or link itself; the
        // loads must leave it as it is.
        const FileTreeSnapshot before = FileTreeSnapshot::of(temp.path());
        EXPECT_EQ(store.loadConfig(), SwivraConfig::defaultConfig());
        EXPECT_EQ(store.loadMRU(), TabMRUState());
        EXPECT_EQ(FileTreeSnapshot::of(temp.path()), before);
    }
}

TEST_F(StoreBadInputTest, HandEditedFilesThatAreStillValidLoad)
{
    // A byte-order mark, Windows line ends, unknown keys and a link to the real file are all fine.
    const QByteArray config = "\xef\xbb\xbf{\r\n  \"maxThumbnailsPerRow\": 5,\r\n  \"comment\": \"mine\"\r\n}\r\n";
    ASSERT_TRUE(writeOldFile(temp.filePath(QStringLiteral("real-config.json")), config));
    // The store's config path is a symbolic link, so loading must follow it to the real file.
    ASSERT_TRUE(QFile::link(temp.filePath(QStringLiteral("real-config.json")), store.configFile()));
    // The unknown "comment" key is ignored, and only the column count differs from the defaults.
    EXPECT_EQ(store.loadConfig(), SwivraConfig({ .maxThumbnailsPerRow = 5 }));
}

} // namespace
