/*
 * Tests the bookkeeper that keeps the recency state in memory and writes it through a
 * TabConfigStore once recordings have stopped for a while. The fixture moves time only when a test
 * advances a ManualScheduler, and background writes queued on the DrainableExecutor run only when
 * the test drains it, after which the scheduler runs their completions. The tests cover loading at
 * construction, one write after a burst of recordings, immediate flushes, the order of queued
 * writes relative to each other and to a flush, and what happens to writes when the bookkeeper is
 * destroyed.
 */
#include "core/config/TabMRUBookkeeper.h"

#include "core/tests/config/ConfigPrinters.h"
#include "testing/DrainableExecutor.h"
#include "testing/ManualScheduler.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace swivra;

using namespace std::chrono_literals;

namespace {

// A bookkeeper over a store in a temporary folder, with the manual clock and background writes
// that wait until the test drains them.
class TabMRUBookkeeperTest : public ::testing::Test
{
protected:
    // A new store over the same folder on each call, so every check reads what is actually on
    // disk.
    TabConfigStore store() const { return TabConfigStore(folder.path()); }
    bool fileExists() const { return QFile::exists(store().mruFile()); }
    QStringList savedWindowIDs() const { return store().loadMRU().windowIDs; }
    // Runs the queued writes, then their completions on the "main thread".
    int drainWrites()
    {
        // Writes run first so that the completions they post to the scheduler exist when it runs
        // pending work.
        const int ran = writes.drain();
        clock.runPending();
        return ran;
    }

    QTemporaryDir folder;
    ManualScheduler clock;
    // Declared after the clock it is built from; the bookkeeper below is declared last because it
    // needs the folder, clock and executor.
    DrainableExecutor writes { clock };
    std::unique_ptr<TabMRUBookkeeper> bookkeeper = std::make_unique<TabMRUBookkeeper>(store(), clock, writes);
};

TEST_F(TabMRUBookkeeperTest, StartsFromTheStoredState)
{
    ASSERT_TRUE(store().saveMRU({ .windowIDs = { QStringLiteral("cg-4") }, .appPIDs = { 4 } }));
    const TabMRUBookkeeper loaded(store(), clock, writes);
    EXPECT_EQ(loaded.mruState().windowIDs, QStringList { QStringLiteral("cg-4") });
    EXPECT_FALSE(loaded.hasUnsavedMRUChanges());
    EXPECT_FALSE(loaded.isSavePending());
}

TEST_F(TabMRUBookkeeperTest, ABurstOfRecordingsIsWrittenOnceAfterTheLast)
{
    // Five recordings 200 ms apart; after the loop 200 ms have passed since the last one.
    for (int i = 1; i <= 5; ++i) {
        bookkeeper->recordMRU(QStringLiteral("cg-%1").arg(i), i);
        clock.advance(200ms);
    }
    EXPECT_TRUE(bookkeeper->hasUnsavedMRUChanges());
    // 200 + 1299 = 1499 ms since the last recording and nothing is queued; the next millisecond
    // reaches 1500 ms and queues the write.
    clock.advance(1299ms);
    EXPECT_EQ(writes.pendingCount(), 0) << "the wait restarts with every recording";

    clock.advance(1ms);
    // Changes count as saved once the write is queued, while the save stays pending until its
    // completion has run.
    EXPECT_FALSE(bookkeeper->hasUnsavedMRUChanges());
    EXPECT_TRUE(bookkeeper->isSavePending()) << "the write is still under way";
    EXPECT_FALSE(fileExists()) << "the write runs in the background, not on the clock's thread";
    EXPECT_EQ(drainWrites(), 1);
    EXPECT_FALSE(bookkeeper->isSavePending());
    // The latest recording comes first in the saved list.
    EXPECT_EQ(savedWindowIDs().first(), QStringLiteral("cg-5"));
    EXPECT_EQ(savedWindowIDs().size(), 5);

    clock.advance(10s);
    EXPECT_EQ(drainWrites(), 0) << "nothing changed since";
}

TEST_F(TabMRUBookkeeperTest, FlushWritesAtOnceAndDropsThePendingWait)
{
    bookkeeper->recordMRU(QStringLiteral("cg-1"), 1);
    // The flush writes at once, with no draining needed.
    bookkeeper->flushMRUSaveIfNeeded();
    EXPECT_EQ(savedWindowIDs(), QStringList { QStringLiteral("cg-1") });
    EXPECT_FALSE(bookkeeper->hasUnsavedMRUChanges());
    EXPECT_FALSE(bookkeeper->isSavePending());

    // The wait started by the recording was dropped, so five seconds later nothing is queued.
    clock.advance(5s);
    EXPECT_EQ(drainWrites(), 0);

    // With the file removed, a flush that wrote anything would recreate it.
    QFile::remove(store().mruFile());
    bookkeeper->flushMRUSaveIfNeeded();
    EXPECT_FALSE(fileExists()) << "a flush with nothing unsaved writes nothing";
}

TEST_F(TabMRUBookkeeperTest, AnOlderBackgroundWriteNeverLandsAfterAFlush)
{
    bookkeeper->recordMRU(QStringLiteral("cg-old"), 1);
    clock.advance(1500ms);
    ASSERT_EQ(writes.pendingCount(), 1);

    bookkeeper->recordMRU(QStringLiteral("cg-new"), 2);
    bookkeeper->flushMRUSaveIfNeeded();
    ASSERT_EQ(savedWindowIDs().first(), QStringLiteral("cg-new"));

    // The older queued write still runs, yet the file keeps the newer state written by the flush.
    EXPECT_EQ(drainWrites(), 1);
    EXPECT_EQ(savedWindowIDs().first(), QStringLiteral("cg-new"));
}

TEST_F(TabMRUBookkeeperTest, SuccessiveBackgroundWritesLandInOrder)
{
    bookkeeper->recordMRU(QStringLiteral("cg-1"), 1);
    clock.advance(1500ms);
    bookkeeper->recordMRU(QStringLiteral("cg-2"), 2);
    clock.advance(1500ms);
    ASSERT_EQ(writes.pendingCount(), 2);
    // Both queued writes run in the order they were queued, so the later state is what remains.
    EXPECT_EQ(drainWrites(), 2);
    EXPECT_EQ(savedWindowIDs(), (QStringList { QStringLiteral("cg-2"), QStringLiteral("cg-1") }));
}

TEST_F(TabMRUBookkeeperTest, AWriteHandedOffLandsAfterTheBookkeeperIsGone)
{
    bookkeeper->recordMRU(QStringLiteral("cg-1"), 1);
    clock.advance(1500ms);
    // The write was already queued before destruction, so draining still runs it.
    bookkeeper.reset();
    EXPECT_EQ(drainWrites(), 1);
    EXPECT_EQ(savedWindowIDs(), QStringList { QStringLiteral("cg-1") });

    bookkeeper = std::make_unique<TabMRUBookkeeper>(store(), clock, writes);
    bookkeeper->recordMRU(QStringLiteral("cg-2"), 2);
    // Destroyed before its 1500 ms wait ended, so no write was ever queued.
    bookkeeper.reset();
    clock.advance(5s);
    EXPECT_EQ(drainWrites(), 0) << "a recording still waiting is dropped with its bookkeeper";
}

} // namespace
