// The version-and-logs view over real log files (in the test data folder) and the bundled
// release history: filter, copy, reveal, clear, and what hostile log content does to it.

#include "ViewHarness.h"
#include "kit/foundation/QuorBundle.h"
#include "kit/foundation/QuorStandardDesktopServices.h"
#include "kit/foundation/QuorStandardPasteboard.h"
#include "kit/logging/QuorAppLogger.h"
#include "kit/release/QuorReleaseLogReader.h"
#include "testing/FakeDesktopServices.h"
#include "testing/FakePasteboard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

using namespace swivra;
using namespace swivra::testing;

namespace {

// Each case gets a 720×580 window and a logger under a name of its own, emptied before and after
// the case.
class VersionLogsView : public ViewHarness
{
protected:
    void SetUp() override
    {
        ViewHarness::SetUp();
        window->resize(720, 580);
        // A name of this process's own: the cases run as parallel processes, and the log folder
        // follows the application's name.
        logger
            = QuorAppLogger::shared(QStringLiteral("Versionlogs View Test %1").arg(QCoreApplication::applicationPid()));
        // Entries left by an earlier run would otherwise show in the view.
        logger->clear();
    }
    void TearDown() override
    {
        ViewHarness::TearDown();
        // Cleared again once the harness has dropped the view.
        logger->clear();
    }

    QQuickItem *loadView(const QString &appName, const QString &language = QStringLiteral("en"))
    {
        return load(QStringLiteral("QuorVersionAndLogsView { appName: '%1'; language: '%2' }").arg(appName, language));
    }
    // Uses the logger's own name, so the view reads this case's log.
    QQuickItem *loadView() { return loadView(logger->appName); }

    // Walks the item tree depth first in childItems order; it descends into every child, but
    // QQuickItem::isVisible reports effective visibility, so items under a hidden parent are not
    // collected.
    void all(const char *name, QQuickItem *in, QList<QQuickItem *> &into) const
    {
        if (in->objectName() == QLatin1String(name) && in->isVisible())
            into.append(in);
        for (QQuickItem *child : in->childItems())
            all(name, child, into);
    }
    // The visible items named `name`, in tree order (newest entry first).
    QList<QQuickItem *> all(const char *name) const
    {
        QList<QQuickItem *> found;
        // root is null when no scene is loaded.
        if (root)
            all(name, root, found);
        return found;
    }
    QStringList texts(const char *name) const
    {
        QStringList result;
        for (QQuickItem *item : all(name))
            result.append(item->property("text").toString());
        return result;
    }
    // Scrolls the view so that `item` is in sight, then clicks it.
    void clickInView(const char *name)
    {
        QQuickItem *item = find(name);
        ASSERT_TRUE(item) << name;
        QQuickItem *scroller = find("versionLogsScroller");
        // The item's top in the scroller's content coordinates, which is what contentY measures.
        const qreal y = item->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
        // Largest scroll offset; zero when the content is shorter than the viewport.
        const qreal maxY = std::max<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height());
        // Scrolls to 20 above the item, clamped. Example: item at 900, content height 1200, height
        // 500 gives maxY 700 and contentY min(880, 700) = 700.
        scroller->setProperty("contentY", std::clamp<qreal>(y - 20, 0, maxY));
        driver.advanceBy(20);
        click(item);
        driver.advanceBy(20);
    }

    std::shared_ptr<QuorAppLogger> logger;
};

TEST_F(VersionLogsView, LevelFilterHidesLowerLevels)
{
    logger->debug(QStringLiteral("d"), QStringLiteral("test"));
    logger->info(QStringLiteral("i"), QStringLiteral("test"));
    logger->warn(QStringLiteral("w"), QStringLiteral("test"));
    logger->error(QStringLiteral("e"), QStringLiteral("test"));
    ASSERT_TRUE(loadView());
    // Entries are listed newest first.
    EXPECT_EQ(texts("entryMessage"), (QStringList { "e", "w", "i", "d" }));
    EXPECT_EQ(texts("entryLevel"), (QStringList { "ERROR", "WARN", "INFO", "DEBUG" }));
    EXPECT_EQ(texts("entryCategory").value(0), QStringLiteral("[test]"));

    struct Case
    {
        const char *segment;
        QStringList shown;
    };
    // Each segment sets the lowest level shown; clicking them in this order checks that both
    // raising and lowering the threshold work.
    const Case cases[] = {
        { "segment_warn", { "e", "w" } },
        { "segment_error", { "e" } },
        { "segment_info", { "e", "w", "i" } },
        { "segment_debug", { "e", "w", "i", "d" } },
    };
    for (const Case &c : cases) {
        clickInView(c.segment);
        EXPECT_EQ(texts("entryMessage"), c.shown) << c.segment;
    }
}

TEST_F(VersionLogsView, RefreshReadsNewEntriesAndClearEmptiesTheLog)
{
    logger->info(QStringLiteral("first"), QStringLiteral("test"));
    ASSERT_TRUE(loadView());
    EXPECT_EQ(texts("entryMessage"), QStringList { "first" });
    EXPECT_TRUE(all("noEntriesText").isEmpty());

    logger->info(QStringLiteral("second"), QStringLiteral("test"));
    // The new entry shows only after a refresh; the view does not follow the file by itself.
    EXPECT_EQ(texts("entryMessage"), QStringList { "first" });
    clickInView("refreshLogsButton");
    EXPECT_EQ(texts("entryMessage"), (QStringList { "second", "first" }));

    clickInView("clearLogsButton");
    EXPECT_TRUE(texts("entryMessage").isEmpty());
    // Clearing removes the log file, not just the list.
    EXPECT_FALSE(QFile::exists(logger->currentLogFilePath));
    EXPECT_EQ(texts("noEntriesText"), QStringList { "No runtime log entries match the filter yet." });
}

TEST_F(VersionLogsView, CopyPutsTheLogOnThePasteboardAndFolderRevealsTheFile)
{
    auto pasteboard = std::make_shared<FakePasteboard>();
    auto desktop = std::make_shared<FakeDesktopServices>();
    const auto previousPasteboard = QuorStandardPasteboard::install(pasteboard);
    const auto previousDesktop = QuorStandardDesktopServices::install(desktop);

    logger->info(QStringLiteral("copied line"), QStringLiteral("test"));
    logger->debug(QStringLiteral("hidden line"), QStringLiteral("test"));
    ASSERT_TRUE(loadView(logger->appName, QStringLiteral("tr")));
    // The info filter hides the debug line, so the copy below must leave it out.
    clickInView("segment_info");
    EXPECT_EQ(find("copyLogsButton")->property("text").toString(), QStringLiteral("Kopyala"));
    clickInView("copyLogsButton");
    EXPECT_EQ(find("copyLogsButton")->property("text").toString(), QStringLiteral("Kopyalandı"));
    ASSERT_TRUE(pasteboard->text);
    // The copy is the logger's export with 250 and info as arguments, so the level filter applies
    // to what is copied.
    EXPECT_EQ(*pasteboard->text, logger->exportPlainText(250, QuorLogLevel::info));
    // The hidden debug line, though written last, is not at the end.
    EXPECT_TRUE(pasteboard->text->endsWith(QStringLiteral("[test] copied line")));

    clickInView("revealLogsButton");
    EXPECT_EQ(desktop->revealedPaths, QStringList { logger->currentLogFilePath });

    QuorStandardPasteboard::install(previousPasteboard);
    QuorStandardDesktopServices::install(previousDesktop);
}

TEST_F(VersionLogsView, ShowsTheBundledReleaseHistoryNewestFirst)
{
    const QList<QuorReleaseLogRecord> bundled
        = QuorReleaseLogReader::loadBundled(QStringLiteral("Swivra"), QuorBundle::main());
    ASSERT_FALSE(bundled.isEmpty());
    ASSERT_TRUE(loadView(QStringLiteral("Swivra")));
    const QStringList versions = texts("releaseVersion");
    ASSERT_EQ(versions.size(), bundled.size());
    // Versions are shown with a "v" prefix.
    EXPECT_EQ(versions.first(), QStringLiteral("v") + bundled.first().toVersion);
    EXPECT_EQ(texts("releaseDate").first(), bundled.first().shortDate());
    EXPECT_EQ(texts("releaseMeta").first(),
        QStringLiteral("Build %1 · %2/%3")
            .arg(bundled.first().toBuild)
            .arg(bundled.first().bumpKind, bundled.first().section));
    EXPECT_TRUE(all("noReleasesText").isEmpty());

    // Another application's view has no history of its own.
    reset();
    // This logger's name has no bundled history, so the empty text shows.
    ASSERT_TRUE(loadView());
    EXPECT_TRUE(texts("releaseVersion").isEmpty());
    EXPECT_EQ(texts("noReleasesText"), QStringList { "No release log records found for this build." });
}

TEST_F(VersionLogsView, TurkishTextsAndTheCloseButton)
{
    QQuickItem *view = loadView(logger->appName, QStringLiteral("tr"));
    ASSERT_TRUE(view);
    EXPECT_EQ(
        find("versionLogsTitle")->property("text").toString(), logger->appName + QStringLiteral(" · Sürüm & Loglar"));
    EXPECT_EQ(texts("noEntriesText"), QStringList { "Filtreye uyan çalışma logu henüz yok." });
    EXPECT_EQ(find("logFileName")->property("text").toString(), QFileInfo(logger->currentLogFilePath).fileName());
    EXPECT_TRUE(find("logFileName")->property("text").toString().startsWith(QStringLiteral("versionlogs-view-test-")));
    // The view keeps a fixed 680×540 inside the 720×580 window.
    EXPECT_EQ(view->width(), 680);
    EXPECT_EQ(view->height(), 540);

    QSignalSpy closed(view, SIGNAL(closeRequested()));
    click(find("versionLogsCloseButton"));
    EXPECT_EQ(closed.count(), 1);
    window->requestActivate();
    // Key events reach the view only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Escape asks to close just as the close button does.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 2);
}

// A megabyte-long entry, a megabyte of foreign text and bytes that are not UTF-8 are read in
// bounded time; the long message reaches the view cut short and the good entries still show.
TEST_F(VersionLogsView, HostileLogContentIsReadAndShownBounded)
{
    logger->info(QStringLiteral("before"), QStringLiteral("test"));
    QuorLogEntry huge;
    huge.id = QStringLiteral("HUGE");
    huge.timestamp = QStringLiteral("2026-01-02T03:04:05.678Z");
    huge.level = QuorLogLevel::warn;
    huge.category = QStringLiteral("test");
    // One mebibyte of 'x' as a single message.
    huge.message = QString(1024 * 1024, QLatin1Char('x'));
    huge.version = QStringLiteral("1.0.0");
    huge.build = QStringLiteral("1");
    {
        QFile file(logger->currentLogFilePath);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(huge.toLine());
        // A mebibyte line of 'y' that is not JSON at all.
        file.write(QByteArray(1024 * 1024, 'y') + '\n');
        file.write(QByteArray("\xff\xfe\xc3\x28 {\"not\": \"utf-8 \xe2\x28\xa1\"}\n"));
        QuorLogEntry broken = huge;
        broken.id = QStringLiteral("BROKEN");
        broken.message = QStringLiteral("@");
        QByteArray line = broken.toLine();
        // The message is swapped for bytes that are not UTF-8 while the quotes around it stay, so
        // the JSON shape is intact.
        line.replace("\"@\"", "\"\xc0\xaf\xff\"");
        file.write(line);
        // Written past the size limit, where the logger would start a new file.
        QuorLogEntry after = huge;
        after.id = QStringLiteral("AFTER");
        after.message = QStringLiteral("after");
        file.write(after.toLine());
    }

    ASSERT_TRUE(loadView());
    const QStringList messages = texts("entryMessage");
    // At least "before", the huge entry and "after"; the BROKEN entry may or may not be shown.
    ASSERT_GE(messages.size(), 3);
    EXPECT_EQ(messages.first(), QStringLiteral("after"));
    EXPECT_EQ(messages.last(), QStringLiteral("before"));
    // Newest first: after, then BROKEN if shown, then the huge entry, then before. So the huge
    // entry is at index 1 when three entries show and at 2 when four do.
    const QString shown = messages.at(messages.size() == 3 ? 1 : 2);
    // Cut to at most 2000 characters plus the ellipsis U+2026 that ends it.
    EXPECT_LE(shown.size(), 2001);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("xxxx")));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    // The view draws.
    EXPECT_FALSE(window->grabWindow().isNull());
}

} // namespace
