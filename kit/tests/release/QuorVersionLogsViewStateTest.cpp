/*
 * Exercises QuorVersionLogsViewState against a real QuorAppLogger that writes into a temporary
 * directory, with fake pasteboard and desktop services that record what the state does to them.
 * The release history comes from a QuorBundle over test data, falling back to the supplied
 * records. Log entries are read from the logger only when a reload method is called, so tests log
 * first and reload after. A short check of QuorVersionSheetState's toggle and change signal closes
 * the file.
 */
#include "kit/release/QuorVersionLogsViewState.h"

#include "kit/release/QuorVersionSheetState.h"
#include "testing/FakeDesktopServices.h"
#include "testing/FakePasteboard.h"
#include "testing/SignalCounter.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

class VersionLogsFixture : public ::testing::Test
{
protected:
    // Silences the matching logging categories while a test runs; TearDown resets the rules so
    // later suites log normally.
    void SetUp() override { QLoggingCategory::setFilterRules("com.calderra.*=false"); }
    void TearDown() override { QLoggingCategory::setFilterRules({}); }

    // The state receives the fixture's logger, pasteboard and desktop, so it must not outlive the
    // fixture.
    std::unique_ptr<QuorVersionLogsViewState> makeState(QuorBundle bundle, QList<QuorReleaseLogRecord> fallback = {})
    {
        return std::make_unique<QuorVersionLogsViewState>(QuorVersionLogsViewState::Options {
            .appName = "Swivra",
            .logger = logger,
            .fallbackReleases = std::move(fallback),
            .bundle = std::move(bundle),
            .pasteboard = &pasteboard,
            .workspace = &desktop,
        });
    }

    // folder must be declared before logger, because logger's initializer reads folder.filePath
    // and members are initialized in declaration order.
    QTemporaryDir folder;
    std::shared_ptr<QuorAppLogger> logger = std::make_shared<QuorAppLogger>(QuorAppLogger::Options {
        .appName = "Swivra",
        .directory = folder.filePath("logs"),
        .versionProvider =
            [] {
                // A fixed version makes exported lines carry the predictable tag checked in the
                // copy test.
                return QuorAppVersion { "1.0.0", "7" };
            },
    });
    FakePasteboard pasteboard;
    FakeDesktopServices desktop;
};

QuorReleaseLogRecord fallbackRecord()
{
    QuorReleaseLogRecord record;
    record.app = "Swivra";
    record.toVersion = "0.0.1";
    return record;
}

TEST_F(VersionLogsFixture, ReloadAllReadsTheBundledHistoryElseTheFallback)
{
    struct Case
    {
        const char *name;
        QuorBundle bundle;
        QStringList expectedVersions;
    };
    // The fallback is used both when the bundle has no history and when its history holds records
    // for other applications only. The bundled history is expected newest first.
    const Case cases[] = {
        { "bundle with history", QuorBundle({}, SWIVRA_TEST_DATA_DIR "/release-bundle"),
            { "1.1.0", "1.0.1", "1.0.0" } },
        { "bundle without history", QuorBundle(), { "0.0.1" } },
        { "history of other applications only", QuorBundle({}, SWIVRA_TEST_DATA_DIR "/other-bundle"), { "0.0.1" } },
    };
    for (const Case &c : cases) {
        auto state = makeState(c.bundle, { fallbackRecord() });
        SignalCounter releasesChanged(state.get(), &QuorVersionLogsViewState::releasesChanged);
        state->reloadAll();
        QStringList versions;
        for (const auto &record : state->releases())
            versions.append(record.toVersion);
        EXPECT_EQ(versions, c.expectedVersions) << c.name;
        // reloadAll emits releasesChanged exactly once per call, including when the fallback is
        // used.
        EXPECT_EQ(releasesChanged.size(), 1);
    }
}

TEST_F(VersionLogsFixture, EntriesFollowTheLevelFilterRefreshAndClear)
{
    logger->debug("d", "c");
    logger->info("i", "c");
    logger->warn("w", "c");
    logger->error("e", "c");
    auto state = makeState(QuorBundle());
    // A fresh state filters from debug upward and holds no entries until a reload.
    EXPECT_EQ(state->selectedMinLevel(), QuorLogLevel::debug);
    EXPECT_TRUE(state->entries().isEmpty());
    state->reloadAll();
    EXPECT_EQ(state->entries().size(), 4);
    // Entries are newest first, so "e", logged last, comes first.
    EXPECT_EQ(state->entries().first().message, u"e");
    EXPECT_EQ(state->logFileName(), u"swivra.log");

    SignalCounter levelChanged(state.get(), &QuorVersionLogsViewState::selectedMinLevelChanged);
    // Raising the filter re-filters at once and emits one change, leaving error then warn.
    state->setSelectedMinLevel(QuorLogLevel::warn);
    EXPECT_EQ(levelChanged.size(), 1);
    ASSERT_EQ(state->entries().size(), 2);
    EXPECT_EQ(state->entries()[1].message, u"w");

    logger->error("later", "c");
    // A new log line is not picked up until reloadEntries.
    EXPECT_EQ(state->entries().size(), 2);
    state->reloadEntries();
    EXPECT_EQ(state->entries().first().message, u"later");

    state->clearLogs();
    EXPECT_TRUE(state->entries().isEmpty());
    // clearLogs empties the logger's own store as well as the view.
    EXPECT_TRUE(logger->recentEntries(10, QuorLogLevel::debug).isEmpty());
}

TEST_F(VersionLogsFixture, EntryListIsCappedAt120)
{
    // Logs 0 through 129. Keeping the newest 120 leaves 129 down to 10, so the last entry is "10".
    for (int i = 0; i < 130; ++i)
        logger->info(QString::number(i), "c");
    auto state = makeState(QuorBundle());
    state->reloadEntries();
    ASSERT_EQ(state->entries().size(), 120);
    EXPECT_EQ(state->entries().last().message, u"10");
}

TEST_F(VersionLogsFixture, CopyPutsThePlainTextOfTheFilteredEntriesOnThePasteboard)
{
    logger->info("info line", "c");
    logger->error("error line", "c");
    // A stale typed item is planted to show that copyLogs replaces all pasteboard content, not
    // only the text.
    pasteboard.typed.insert("image/png", "stale image");
    auto state = makeState(QuorBundle());
    state->setSelectedMinLevel(QuorLogLevel::error);
    SignalCounter copied(state.get(), &QuorVersionLogsViewState::copiedToastChanged);
    EXPECT_FALSE(state->copiedToast());
    state->copyLogs();
    EXPECT_TRUE(state->copiedToast());
    EXPECT_EQ(copied.size(), 1);
    // The copied text is the logger's own export of up to 250 entries at the selected level.
    EXPECT_EQ(pasteboard.text, logger->exportPlainText(250, QuorLogLevel::error));
    EXPECT_TRUE(pasteboard.text->endsWith(u"[ERROR] [v1.0.0#7] [c] error line"));
    EXPECT_FALSE(pasteboard.text->contains(u"info line"));
    EXPECT_TRUE(pasteboard.typed.isEmpty());
}

TEST_F(VersionLogsFixture, FolderButtonRevealsTheLog)
{
    auto state = makeState(QuorBundle());
    // The first reveal happens before any line is written and is expected to reveal the directory.
    // The second, after a write, is expected to reveal the current log file.
    state->revealLogFolder();
    logger->info("x", "c");
    state->revealLogFolder();
    EXPECT_EQ(desktop.revealedPaths, (QStringList { logger->logDirectoryPath, logger->currentLogFilePath }));
}

TEST(QuorVersionSheetState, TogglesPresentation)
{
    QuorVersionSheetState sheet;
    SignalCounter changed(&sheet, &QuorVersionSheetState::isPresentedChanged);
    EXPECT_FALSE(sheet.isPresented());
    sheet.toggle();
    EXPECT_TRUE(sheet.isPresented());
    sheet.setPresented(true);
    // setPresented(true) while already presented emits nothing, so only the two toggles emit.
    sheet.toggle();
    EXPECT_FALSE(sheet.isPresented());
    EXPECT_EQ(changed.size(), 2);
}

} // namespace
