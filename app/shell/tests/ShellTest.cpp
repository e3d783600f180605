// The application's shell: one instance per session, the tray item's icon and command menu, and
// the menu bar popover over the view model on the simulated desktop.

#include "app/panels/tests/PanelWorld.h"
#include "app/shell/MenuBarActions.h"
#include "app/shell/MenuBarPopover.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/TrayItem.h"
#include "app/viewmodel/StudioServices.h"
#include "app/viewmodel/StudioShared.h"
#include "kit/foundation/QuorStandardDesktopServices.h"
#include "testing/FakeDesktopServices.h"

#include <QApplication>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Imports the statically linked QML plugin so the engine can find the views the popover hosts.
Q_IMPORT_QML_PLUGIN(SwivraPlugin)

using namespace swivra;
using namespace swivra::testing;

namespace {

TEST(SingleInstance, ASecondStartHandsOverAndEnds)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("swivra.socket"));
    // The first claim finds nothing listening at the fresh path and becomes the server.
    const std::unique_ptr<SingleInstance> first = SingleInstance::claim(path);
    ASSERT_TRUE(first);
    QSignalSpy reopened(first.get(), &SingleInstance::reopenRequested);
    // The second start runs in this process too: its blocking probe needs the first one's event
    // loop, so it runs from a posted call while the test waits on the spy.
    bool secondGotIn = true;
    // secondGotIn starts true, so the check below fails if the posted call never runs.
    QMetaObject::invokeMethod(
        qApp, [&] { secondGotIn = SingleInstance::claim(path) != nullptr; }, Qt::QueuedConnection);
    // Waiting spins the event loop. That loop runs the posted second claim, and then the first
    // instance's handling of its reopen line.
    EXPECT_TRUE(reopened.wait(5000));
    EXPECT_FALSE(secondGotIn);
}

TEST(SingleInstance, OnlyTheReopenLineIsUnderstood)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("swivra.socket"));
    const std::unique_ptr<SingleInstance> first = SingleInstance::claim(path);
    ASSERT_TRUE(first);
    QSignalSpy reopened(first.get(), &SingleInstance::reopenRequested);
    QLocalSocket stranger;
    stranger.connectToServer(path);
    ASSERT_TRUE(stranger.waitForConnected(2000));
    // The first line read is a run of x's, which does not match, and the server then disconnects.
    // The reopen line after it is never read.
    stranger.write(QByteArray(4096, 'x') + "\nreopen\n");
    stranger.flush();
    QSignalSpy closed(&stranger, &QLocalSocket::disconnected);
    // The wait ends on the server's own disconnect, which it sends whatever the line held.
    EXPECT_TRUE(closed.wait(5000));
    EXPECT_EQ(reopened.count(), 0);
}

TEST(SingleInstance, ASocketLeftByACrashedRunIsTakenOver)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("swivra.socket"));
    // A plain empty file at the path stands for the leftover. The probe in claim() fails,
    // removeServer clears the path, and listen succeeds.
    QFile leftover(path);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    const std::unique_ptr<SingleInstance> instance = SingleInstance::claim(path);
    ASSERT_TRUE(instance);
    QLocalSocket probe;
    probe.connectToServer(path);
    EXPECT_TRUE(probe.waitForConnected(2000)) << "listening where the leftover was";
}

TEST(TrayIcon, ShowsTheCountAndCapsIt)
{
    const QImage none = TrayItem::renderIcon(0, 32);
    const QImage seven = TrayItem::renderIcon(7, 32);
    const QImage many = TrayItem::renderIcon(150, 32);
    const QImage alsoMany = TrayItem::renderIcon(4000, 32);
    EXPECT_EQ(seven.size(), QSize(32, 32));
    // 0, 7 and 150 draw different text. 150 and 4000 both draw "99+", so those two images match
    // pixel for pixel.
    EXPECT_NE(none, seven);
    EXPECT_NE(seven, many);
    EXPECT_EQ(many, alsoMany) << "everything past 99 reads 99+";
}

// The popover and the command menu over the view model.
class Shell
{
public:
    // Members are set up in declaration order: the counters, then actions, then the popover, which
    // holds a reference to actions.
    explicit Shell(PanelWorld &w)
        : actions(
            *w.h.model, [this] { ++studioOpened; }, [this] { ++quitAsked; })
        , popover(*w.h.model, actions, w.engine)
    { }

    int studioOpened = 0;
    int quitAsked = 0;
    MenuBarActions actions;
    MenuBarPopover popover;
};

TEST(MenuBarPopover, ListsTheFirstFourteenWindowsAndTheCount)
{
    PanelWorld w;
    QStringList titles;
    // Twenty windows of one app; the popover lists only fourteen rows, while the count label still
    // reads 20.
    for (int i = 0; i < 20; ++i)
        titles.append(QStringLiteral("Page %1").arg(i + 1));
    w.h.addApp(QStringLiteral("Browser"), titles);
    w.start();
    Shell shell(w);
    shell.popover.open(QRect(1200, 0, 22, 22));
    // The popover takes the keyboard; clicks come once it has it (it closes when it loses it).
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.popover.panel()));
    w.settleUi();
    QQuickItem *view = shell.popover.view();
    EXPECT_EQ(one(view, "windowCount")->property("text").toString(), QStringLiteral("20"));
    EXPECT_EQ(all(view, "windowRow").size(), 14);
    // 296 is MenuBarPopover::width; the height follows the view.
    EXPECT_EQ(shell.popover.panel().contentGeometry().width(), 296);
    EXPECT_LE(one(view, "windowList")->height(), 230);

    w.click(shell.popover.panel(), one(view, "openStudioButton"));
    // The popover's open state is printed only to explain a failure.
    EXPECT_EQ(shell.studioOpened, 1) << "popover open: " << shell.popover.isOpen();
    w.click(shell.popover.panel(), one(view, "quitButton"));
    EXPECT_EQ(shell.quitAsked, 1);
}

// The header's feedback button opens the web page; on a desktop that cannot open it, the studio
// window comes with the in-app form instead.
TEST(MenuBarPopover, FeedbackOpensThePageElseTheForm)
{
    PanelWorld w;
    w.h.addApp(QStringLiteral("Browser"), { QStringLiteral("Page") });
    w.start();
    // The fake desktop replaces the real services for this test, and the previous ones are put
    // back at the end. accepts decides whether opening the page succeeds.
    auto desktop = std::make_shared<FakeDesktopServices>();
    const auto previous = QuorStandardDesktopServices::install(desktop);
    Shell shell(w);
    int formsOpened = 0;
    shell.actions.setFeedbackFormOpener([&formsOpened] { ++formsOpened; });
    for (const bool browser : { true, false }) {
        desktop->accepts = browser;
        shell.popover.open(QRect(1200, 0, 22, 22));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.popover.panel()));
        w.settleUi();
        w.click(shell.popover.panel(), one(shell.popover.view(), "popoverFeedbackButton"));
        // The page is tried in both passes; the in-app form opens only in the pass where the
        // desktop refuses it.
        ASSERT_FALSE(desktop->openedURLs.isEmpty());
        EXPECT_TRUE(desktop->openedURLs.last().path().endsWith(u"/feedback"));
        EXPECT_EQ(formsOpened, browser ? 0 : 1);
        // Closed so the next pass opens the popover afresh.
        shell.popover.close();
    }
    QuorStandardDesktopServices::install(previous);
}

TEST(MenuBarPopover, SwitchesWriteTheConfigurationThrough)
{
    PanelWorld w;
    w.addApps(2);
    w.start();
    Shell shell(w);
    shell.popover.open(QRect(1200, 0, 22, 22));
    w.settleUi();
    QQuickItem *view = shell.popover.view();
    // Precondition: the hover service runs before the switch is flipped.
    ASSERT_TRUE(w.h.model->services().isDockHoverActive());
    EXPECT_EQ(one(view, "switcherLabel")->property("text").toString(), QStringLiteral("⌥Tab"));

    // One click has three effects, each checked below: the in-memory configuration, the running
    // service and the stored configuration.
    w.click(shell.popover.panel(), one(view, "dockPreviewSwitch"));
    EXPECT_FALSE(w.h.model->shared().config().enableDockHoverPreview);
    EXPECT_FALSE(w.h.model->services().isDockHoverActive()) << "the hover service stops at once";
    EXPECT_FALSE(w.h.store().loadConfig().enableDockHoverPreview) << "and the change is saved";

    // With the tap off the switcher button names the fallback shortcut.
    w.click(shell.popover.panel(), one(view, "altTabSwitch"));
    EXPECT_FALSE(w.h.model->services().isAltTabTapActive());
    EXPECT_EQ(one(view, "switcherLabel")->property("text").toString(), QStringLiteral("⌥⌘W"));
}

TEST(MenuBarPopover, AMinimizedWindowOfTheActiveApplicationShowsTheWarningDot)
{
    PanelWorld w;
    // Two windows of the frontmost app, the second minimized, so exactly one row has each dot.
    const qint32 pid = w.h.addApp(QStringLiteral("Editor"), { QStringLiteral("Open"), QStringLiteral("Folded") });
    w.h.desktop->setFrontmostApplication(pid);
    w.h.desktop->setWindowMinimized(w.h.windowNumbers[1], true);
    w.start();
    Shell shell(w);
    shell.popover.open(QRect(1200, 0, 22, 22));
    w.settleUi();
    EXPECT_EQ(all(shell.popover.view(), "minimizedDot").size(), 1);
    EXPECT_EQ(all(shell.popover.view(), "activeDot").size(), 1);
}

TEST(MenuBarPopover, OpensBesideTheTrayIconInsideTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    // A tray at the top right: below the icon, right edges aligned.
    EXPECT_EQ(MenuBarPopover::placement(QRect(1880, 2, 22, 22), QSize(296, 400), screen), QRect(1606, 30, 296, 400));
    // A tray at the bottom: above the icon.
    EXPECT_EQ(
        MenuBarPopover::placement(QRect(1880, 1056, 22, 22), QSize(296, 400), screen), QRect(1606, 650, 296, 400));
    // An icon near the left edge keeps the popover on screen.
    EXPECT_EQ(MenuBarPopover::placement(QRect(4, 2, 22, 22), QSize(296, 400), screen).left(), 0);
}

TEST(CommandMenu, TitlesFollowTheConfigurationAndTheLanguage)
{
    PanelWorld w;
    w.addApps(1);
    w.start();
    Shell shell(w);
    // Empty callbacks are enough here; the menu checks them before calling.
    TrayItem tray(*w.h.model, shell.popover, *w.h.logger, {}, {});
    const auto titles = [&tray] {
        // Emitting aboutToShow runs the rebuild, as a real opening of the menu would.
        Q_EMIT tray.commandMenu().aboutToShow();
        QStringList result;
        for (QAction *action : tray.commandMenu().actions())
            result.append(action->text());
        return result;
    };
    EXPECT_TRUE(titles().contains(QStringLiteral("Disable ⌥Tab Capture")));
    // Triggering the entry goes through updateConfig; the next line expects the flag already off.
    for (QAction *action : tray.commandMenu().actions()) {
        if (action->text() == QStringLiteral("Disable ⌥Tab Capture"))
            action->trigger();
    }
    EXPECT_FALSE(w.h.model->shared().config().enableAltTabCapture);
    EXPECT_TRUE(titles().contains(QStringLiteral("Enable ⌥Tab Capture")));

    // Capture is off from above, so the Turkish entry names enabling it.
    w.h.model->shared().setLanguage(QuorLanguage::tr);
    const QStringList turkish = titles();
    EXPECT_TRUE(turkish.contains(QStringLiteral("Pencere Değiştirici HUD Aç/Kapat")));
    EXPECT_TRUE(turkish.contains(QStringLiteral("⌥Tab Yakalamayı Aç")));
    EXPECT_TRUE(turkish.contains(QStringLiteral("Çıkış")));
}

// Option is Alt and Command is Super here: the menu names the keys the global hot key listens to.
TEST(CommandMenu, ShortcutsUseAltAndSuper)
{
    PanelWorld w;
    w.addApps(1);
    w.start();
    Shell shell(w);
    TrayItem tray(*w.h.model, shell.popover, *w.h.logger, {}, {});
    Q_EMIT tray.commandMenu().aboutToShow();
    QStringList shortcuts;
    for (QAction *action : tray.commandMenu().actions()) {
        if (!action->shortcut().isEmpty())
            shortcuts.append(action->shortcut().toString(QKeySequence::PortableText));
    }
    // Only the first three entries carry shortcuts, and they are listed in menu order.
    EXPECT_EQ(shortcuts,
        QStringList({ QStringLiteral("Meta+Alt+W"), QStringLiteral("Meta+R"), QStringLiteral("Meta+Alt+D") }));
}

} // namespace

int main(int argc, char **argv)
{
    // Test mode makes QStandardPaths point at test locations, so the tests touch no real user
    // files.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
