/*
 * Tests the store that saves and loads two JSON documents, the settings and the recency state, in
 * one base folder. Each test works in a fresh temporary folder and compares FileTreeSnapshot
 * results to show exactly what a save or load changed on disk. The tests cover where the files
 * live, defaults before any save, the format and size caps of each file, saves that fail without
 * side effects, writes cut short by a file-size limit, removal of leftover temporary files, and
 * saves and loads racing on several threads.
 */
#include "core/config/TabConfigStore.h"

#include "core/tests/config/ConfigPrinters.h"
#include "core/tests/config/FileTreeSnapshot.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace swivra;

namespace {

class TabConfigStoreTest : public ::testing::Test
{
protected:
    QString path(const QString &relative) const { return temp.filePath(relative); }
    FileTreeSnapshot snapshot() const { return FileTreeSnapshot::of(temp.path()); }
    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        // A file that cannot be opened reads as an empty array, so a missing file and an empty
        // file read alike here.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir temp;
    // Settings used for round trips; the second excluded ID holds non-ASCII letters so the UTF-8
    // check in the pretty-format test has something to find.
    const SwivraConfig custom { { .enableDockHoverPreview = false,
        .dockHoverDelayMs = 420,
        .appearanceStyle = SwitcherAppearanceStyle::thumbnailGrid,
        .excludedBundleIDs = { QStringLiteral("com.example.mail"), QStringLiteral("org.example.ünï") },
        .thumbnailQuality = ThumbnailQuality::crisp,
        .maxThumbnailsPerRow = 3 } };
    // Recency state with two window IDs and two PIDs, small enough to stay under both caps.
    const TabMRUState recent { { QStringLiteral("cg-12"), QStringLiteral("ax-4-0-99") }, { 4, 77 } };
};

TEST_F(TabConfigStoreTest, DefaultLocationIsTheDataFolderAndConstructionTouchesNothing)
{
    const QString expected
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Calderra/Swivra");
    // Recording whether the folder already existed lets the last check prove that construction
    // neither creates nor removes it, whatever earlier runs left there.
    const bool existed = QFileInfo::exists(expected);
    // Both an absent base and an empty string must fall back to the default folder.
    for (const std::optional<QString> &base : { std::optional<QString>(), std::optional<QString>(QString()) }) {
        const TabConfigStore store(base);
        EXPECT_EQ(store.baseDirectory(), expected);
        EXPECT_EQ(store.configFile(), expected + QStringLiteral("/config.json"));
        EXPECT_EQ(store.mruFile(), expected + QStringLiteral("/mru.json"));
    }
    EXPECT_EQ(QFileInfo::exists(expected), existed);
}

TEST_F(TabConfigStoreTest, LoadsBeforeTheFirstSaveGiveDefaultsAndCreateNothing)
{
    const TabConfigStore store(path(QStringLiteral("not/yet/there")));
    EXPECT_EQ(store.configFile(), path(QStringLiteral("not/yet/there/config.json")));
    EXPECT_EQ(store.loadConfig(), SwivraConfig::defaultConfig());
    EXPECT_EQ(store.loadMRU(), TabMRUState());
    // An empty snapshot proves that the loads did not create the missing nested folders.
    EXPECT_TRUE(snapshot().entries.isEmpty());
}

TEST_F(TabConfigStoreTest, SavesCreateTheFolderAndLoadBack)
{
    const TabConfigStore store(path(QStringLiteral("a/b/c")));
    ASSERT_TRUE(store.saveConfig(custom));
    ASSERT_TRUE(store.saveMRU(recent));
    EXPECT_EQ(store.loadConfig(), custom);
    EXPECT_EQ(store.loadMRU(), recent);
    // The snapshot lists folders as well as files, so this proves the save created all three
    // levels and left no temporary file.
    EXPECT_EQ(snapshot().entries.keys(), QStringList({ "a", "a/b", "a/b/c", "a/b/c/config.json", "a/b/c/mru.json" }));

    // A second store on the same folder sees the same files; a removed folder comes back.
    ASSERT_TRUE(QDir(path(QStringLiteral("a"))).removeRecursively());
    // With the folder gone the load falls back to defaults, and the next save must create the
    // folders again rather than rely on their existing since construction.
    EXPECT_EQ(store.loadConfig(), SwivraConfig::defaultConfig());
    ASSERT_TRUE(store.saveConfig(custom));
    EXPECT_EQ(TabConfigStore(path(QStringLiteral("a/b/c"))).loadConfig(), custom);
}

TEST_F(TabConfigStoreTest, ConfigFileIsPrettyWithKeysInAlphabeticalOrder)
{
    const TabConfigStore store(temp.path());
    ASSERT_TRUE(store.saveConfig(custom));
    const QString text = QString::fromUtf8(read(QStringLiteral("config.json")));
    QStringList keys;
    // Captures each key that starts an indented line; only an indented one-key-per-line layout
    // yields these matches, and they come back in file order.
    const QRegularExpression keyLine(QStringLiteral(R"re(^\s+"(\w+)": )re"), QRegularExpression::MultilineOption);
    for (auto it = keyLine.globalMatch(text); it.hasNext();)
        keys.append(it.next().captured(1));
    // The list includes keys that the custom settings do not change, so every field is written,
    // not only non-default ones.
    EXPECT_EQ(keys,
        QStringList({ "appearanceStyle", "dockHoverDelayMs", "enableAltTabCapture", "enableDockHoverPreview",
            "excludedBundleIDs", "maxThumbnailsPerRow", "showHiddenApps", "showMinimizedWindows", "showNumberShortcuts",
            "thumbnailQuality" }))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"appearanceStyle\": \"thumbnailGrid\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"dockHoverDelayMs\": 420"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"enableDockHoverPreview\": false"))) << text.toStdString();
    // The letters must appear as raw UTF-8 bytes, not as escape sequences.
    EXPECT_TRUE(text.contains(QStringLiteral("org.example.ünï"))) << "stored as UTF-8";
}

TEST_F(TabConfigStoreTest, RecencyFileIsCompactAndCapped)
{
    TabMRUState large;
    // 150 window IDs and 70 PIDs, both above what the file keeps.
    for (int i = 0; i < 150; ++i)
        large.windowIDs.append(QStringLiteral("cg-%1").arg(i));
    for (int i = 0; i < 70; ++i)
        large.appPIDs.append(500 + i);
    const TabConfigStore store(temp.path());
    ASSERT_TRUE(store.saveMRU(large));

    const QByteArray bytes = read(QStringLiteral("mru.json"));
    // No newline and no space means the compact JSON layout.
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_FALSE(bytes.contains(' '));
    EXPECT_TRUE(bytes.startsWith("{\"windowIDs\":[\"cg-0\",")) << "fields in declaration order, unsorted";
    // 559 is 500 + 59, the 60th PID, so the cap keeps the first entries and drops the tail.
    EXPECT_TRUE(bytes.endsWith(",559]}"));
    const auto stored = TabConfigStore::decodeMRU(bytes);
    ASSERT_TRUE(stored.has_value());
    // The caps are 120 window IDs and 60 PIDs.
    EXPECT_EQ(stored->windowIDs, large.windowIDs.first(120));
    EXPECT_EQ(stored->appPIDs, large.appPIDs.first(60));
}

TEST_F(TabConfigStoreTest, ASaveReplacesADamagedFile)
{
    // A truncated document must load as the full defaults, not as the one value that was readable.
    ASSERT_TRUE(writeOldFile(path(QStringLiteral("config.json")), "{\"maxThumbnailsPerRow\": 5, \"show"));
    const TabConfigStore store(temp.path());
    EXPECT_EQ(store.loadConfig(), SwivraConfig::defaultConfig());
    ASSERT_TRUE(store.saveConfig(custom));
    EXPECT_EQ(store.loadConfig(), custom);
}

TEST_F(TabConfigStoreTest, ASaveThatCannotWriteAnswersFalseAndChangesNothing)
{
    // Held as std::function so both savers fit the same field of Case.
    const std::function<bool(const TabConfigStore &)> saveConfig
        = [this](const TabConfigStore &store) { return store.saveConfig(custom); };
    const std::function<bool(const TabConfigStore &)> saveMRU
        = [this](const TabConfigStore &store) { return store.saveMRU(recent); };
    // Builds a preparer that makes the parent folders and writes a small regular file at the given
    // path; a path ending in "/keep" thereby turns config.json or mru.json into a folder.
    const auto oldFile = [](const char *relative) {
        return [relative](const QTemporaryDir &dir) {
            ASSERT_TRUE(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(QString::fromLatin1(relative))).path()));
            ASSERT_TRUE(writeOldFile(dir.filePath(QString::fromLatin1(relative)), "old"));
        };
    };
    struct Case
    {
        const char *name;
        const char *base; // below the temporary folder
        std::function<void(const QTemporaryDir &)> prepare;
        std::function<bool(const TabConfigStore &)> save;
    };
    const Case cases[] = {
        { "config: base is a regular file", "base", oldFile("base"), saveConfig },
        { "recency: base is a regular file", "base", oldFile("base"), saveMRU },
        { "config: base lies below a regular file", "file/sub/base", oldFile("file"), saveConfig },
        { "recency: base lies below a regular file", "file/sub/base", oldFile("file"), saveMRU },
        { "config.json is a folder", "base", oldFile("base/config.json/keep"), saveConfig },
        { "mru.json is a folder", "base", oldFile("base/mru.json/keep"), saveMRU },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own temporary folder so nothing one case leaves behind affects the
        // next.
        QTemporaryDir dir;
        c.prepare(dir);
        const TabConfigStore store(dir.filePath(QString::fromLatin1(c.base)));
        const FileTreeSnapshot before = FileTreeSnapshot::of(dir.path());
        EXPECT_FALSE(c.save(store));
        // An unchanged snapshot proves the failed save made no folder, left no temporary file and
        // did not touch the existing files.
        EXPECT_EQ(FileTreeSnapshot::of(dir.path()), before);
    }
}

TEST_F(TabConfigStoreTest, AnInterruptedWriteLeavesTheOldFileWhole)
{
    const TabConfigStore store(temp.path());
    ASSERT_TRUE(store.saveConfig(custom));
    ASSERT_TRUE(store.saveMRU(recent));
    const FileTreeSnapshot before = snapshot();

    SwivraConfig large = custom;
    TabMRUState longer;
    // 5000 entries make both documents far larger than the 1 KiB limit set below, so each write
    // must fail partway.
    for (int i = 0; i < 5000; ++i) {
        large.excludedBundleIDs.append(QStringLiteral("com.example.app%1").arg(i));
        longer.windowIDs.append(QStringLiteral("cg-%1-with-a-long-suffix-to-fill-the-file").arg(i));
    }
    // The process may not write past 1 KiB while the saves run: a real write failure, even as root.
    rlimit previous {};
    // The old limit is kept so it can be restored once the saves are done.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default exceeding the limit raises SIGXFSZ and ends the process; ignoring it makes the
    // write return an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered, so setting it back to the previous value is always allowed.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool configSaved = store.saveConfig(large);
    const bool mruSaved = store.saveMRU(longer);
    // Restored straight after the saves so the checks and later tests can write files again.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(configSaved);
    EXPECT_FALSE(mruSaved);
    FileTreeSnapshot after = snapshot();
    EXPECT_EQ(after.entries.keys(), before.entries.keys()) << "no temporary file is left behind";
    // The old bytes of each file must still be there, not a partly written new version.
    EXPECT_EQ(after.entries.value(QStringLiteral("config.json")), before.entries.value(QStringLiteral("config.json")));
    EXPECT_EQ(after.entries.value(QStringLiteral("mru.json")), before.entries.value(QStringLiteral("mru.json")));
    EXPECT_EQ(store.loadConfig(), custom);
    EXPECT_EQ(store.loadMRU(), recent);
}

TEST_F(TabConfigStoreTest, ASaveRemovesTemporaryFilesThatKilledSavesLeft)
{
    // What a save killed midway leaves where unnamed temporary files are not available, and what
    // merely looks like it.
    const auto file = [this](const QString &name, const QByteArray &bytes = "{\"partial") {
        QFile out(path(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    // -1 until the locked case opens the file; the descriptor stays open and locked until the end
    // of the test.
    int busy = -1; // a save still running holds its temporary file locked
    struct Case
    {
        const char *name;
        std::function<void()> make;
        bool removedByConfigSave;
        bool removedByMRUSave;
    };
    // Only a regular, unlocked file named after one of the documents plus a dot and six letters or
    // digits counts as left over, even when empty; wrong lengths, other characters, extra
    // prefixes, folders, pipes, links and locked files must stay.
    const Case cases[] = {
        { "config.json.aB3xYz", [&] { file(QStringLiteral("config.json.aB3xYz")); }, true, false },
        { "config.json.QWERTY", [&] { file(QStringLiteral("config.json.QWERTY"), QByteArray()); }, true, false },
        { "mru.json.k2LmN0", [&] { file(QStringLiteral("mru.json.k2LmN0")); }, false, true },
        { "config.json.Busy01",
            [&] {
                file(QStringLiteral("config.json.Busy01"));
                // Opening the file and taking an exclusive flock on it stands in for a save that
                // is still writing it.
                busy = ::open(
                    QFile::encodeName(path(QStringLiteral("config.json.Busy01"))).constData(), O_RDONLY | O_CLOEXEC);
                ASSERT_EQ(::flock(busy, LOCK_EX), 0);
            },
            false, false },
        { "config.json.abcdefg", [&] { file(QStringLiteral("config.json.abcdefg")); }, false, false },
        { "config.json.abc", [&] { file(QStringLiteral("config.json.abc")); }, false, false },
        { "config.json.ab-def", [&] { file(QStringLiteral("config.json.ab-def")); }, false, false },
        { "config.json.bak", [&] { file(QStringLiteral("config.json.bak")); }, false, false },
        { "xconfig.json.abcdef", [&] { file(QStringLiteral("xconfig.json.abcdef")); }, false, false },
        { "notes.txt", [&] { file(QStringLiteral("notes.txt")); }, false, false },
        { "config.json.Dir123", [&] { ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("config.json.Dir123")))); }, false,
            false },
        { "config.json.Pipe12",
            [&] {
                ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("config.json.Pipe12"))).constData(), 0600), 0);
            },
            false, false },
        { "config.json.Link12",
            [&] {
                // The link points at a real file; a later check proves cleanup neither removed the
                // target nor wrote through the link.
                file(QStringLiteral("linked-target"));
                ASSERT_TRUE(
                    QFile::link(path(QStringLiteral("linked-target")), path(QStringLiteral("config.json.Link12"))));
            },
            false, false },
        { "linked-target", [] {}, false, false },
    };
    for (const auto &c : cases)
        c.make();
    const TabConfigStore store(temp.path());
    // QFileInfo::exists follows links, so isSymLink is needed to see a link that is still there.
    const auto exists = [this](const char *name) {
        return QFileInfo(path(QString::fromLatin1(name))).exists()
            || QFileInfo(path(QString::fromLatin1(name))).isSymLink();
    };

    ASSERT_TRUE(store.saveConfig(custom));
    for (const auto &c : cases)
        EXPECT_EQ(exists(c.name), !c.removedByConfigSave) << "after saving the settings: " << c.name;
    ASSERT_TRUE(store.saveMRU(recent));
    for (const auto &c : cases)
        EXPECT_EQ(exists(c.name), !c.removedByConfigSave && !c.removedByMRUSave) << "after saving recency: " << c.name;
    EXPECT_EQ(read(QStringLiteral("linked-target")), "{\"partial");
    EXPECT_EQ(store.loadConfig(), custom);
    EXPECT_EQ(store.loadMRU(), recent);
    ::close(busy);
}

TEST_F(TabConfigStoreTest, RacingSavesLeaveOneCompleteDocument)
{
    const TabConfigStore store(path(QStringLiteral("shared")));
    SwivraConfig first = custom;
    SwivraConfig second;
    // The second settings document is much longer than the first, so a load of a half-written file
    // cannot pass for either one.
    for (int i = 0; i < 300; ++i)
        second.excludedBundleIDs.append(QStringLiteral("com.example.second%1").arg(i));
    const TabMRUState firstState = recent;
    TabMRUState secondState { { QStringLiteral("cg-1") }, { 1, 2, 3 } };
    ASSERT_TRUE(store.saveConfig(first));
    ASSERT_TRUE(store.saveMRU(firstState));

    // Atomic because three threads update or read these counters.
    std::atomic<int> failedSaves = 0;
    std::atomic<int> torn = 0;
    std::atomic<bool> writing = true;
    const auto writer = [&](const SwivraConfig &config, const TabMRUState &state) {
        for (int i = 0; i < 60; ++i) {
            failedSaves += store.saveConfig(config) ? 0 : 1;
            failedSaves += store.saveMRU(state) ? 0 : 1;
        }
    };
    // std::cref passes references; std::thread would otherwise copy the arguments.
    std::thread a(writer, std::cref(first), std::cref(firstState));
    std::thread b(writer, std::cref(second), std::cref(secondState));
    // Every load while the writers run sees one whole document or the other.
    std::thread reader([&] {
        while (writing) {
            const SwivraConfig config = store.loadConfig();
            const TabMRUState state = store.loadMRU();
            // A load that matches neither document, such as defaults from a missing or partly
            // written file, counts as torn.
            torn += (config == first || config == second) ? 0 : 1;
            torn += (state == firstState || state == secondState) ? 0 : 1;
        }
    });
    a.join();
    b.join();
    // Cleared only after both writers are joined, so the reader keeps loading for the whole time
    // saves run.
    writing = false;
    reader.join();

    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(torn, 0);
    const SwivraConfig last = store.loadConfig();
    EXPECT_TRUE(last == first || last == second);
    // Hidden entries are listed too, so any temporary file left by the racing saves would show up
    // here.
    EXPECT_EQ(QDir(path(QStringLiteral("shared"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({ "config.json", "mru.json" }));
}

} // namespace
