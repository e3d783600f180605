/*
 * Tests the tab studio view model's window actions, Dock preview and settings actions against a
 * simulated desktop whose time moves only when the test advances the manual clock. Each test adds
 * applications and windows to the harness and calls start(), which builds the model and settles
 * its startup work. It then drives one part of the model (windowActions, dockPreview, services,
 * switcher or toasts) and advances the clock so that scheduled refreshes, enumerations and
 * captures land. Last, it checks the shared lists, the toast, the recording overlays and the
 * desktop's own records. Desktop state that the model reads at startup (facts, accessibility,
 * login status, frontmost app) is set before start(); changes meant to be observed afterwards are
 * made after it.
 */
#include "app/tests/viewmodel/ViewModelHarness.h"
#include "core/services/DockHoverService.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace swivra;

namespace {

// Scans the shared window list in order and returns a copy of the first window with that title, or
// nullopt. With repeated titles, such as five windows all titled "a", only the first of them can
// be found.
std::optional<TabWindowItem> windowTitled(const TabStudioViewModel &vm, const QString &title)
{
    for (const TabWindowItem &window : vm.shared().windows()) {
        if (window.title == title)
            return window;
    }
    return std::nullopt;
}

// Builds the bundle identifier with the same rule as the harness's addApp, so "Mail" gives
// "com.example.mail" and the target matches the application. The icon frame and bottom edge are
// fixed and are not checked against the Dock.
DockHoverTarget targetFor(qint32 pid, const QString &name)
{
    return { name, QStringLiteral("com.example.") + name.toLower(), pid, QRectF(600, 4, 56, 56), DockEdge::bottom };
}

} // namespace

TEST(WindowActions, FocusRecordsFirstAndRefreshesShortlyAfter)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    const qint32 notes = h.addApp(QStringLiteral("Notes"), { QStringLiteral("Todo") });
    h.desktop->setFrontmostApplication(mail);
    TabStudioViewModel &vm = h.start();

    // Added after start(), so the window lists know nothing of this window until the refresh that
    // the focus schedules.
    h.desktop->addWindow({ .ownerPID = notes, .title = QStringLiteral("New"), .frame = QRectF(0, 0, 300, 300) });
    vm.windowActions().focusWindow(*windowTitled(vm, QStringLiteral("Todo")));
    // Focusing records the window at the front of the MRU order synchronously, as "cg-" followed
    // by the desktop window number.
    EXPECT_EQ(vm.shared().mruState().windowIDs.first(), QStringLiteral("cg-%1").arg(h.windowNumbers[1]));
    EXPECT_EQ(h.desktop->frontmostPID(), notes);
    EXPECT_FALSE(windowTitled(vm, QStringLiteral("New")));
    // The refresh is due shortly after the focus; settle() then runs anything that finishes at
    // exactly this moment.
    h.advance(160);
    h.settle();
    EXPECT_TRUE(windowTitled(vm, QStringLiteral("New")));

    // A window of an application that is gone: recorded all the same, and the failure said.
    TabWindowItem gone(TabWindowItemFields { .windowNumber = 777, .pid = 31337, .appName = QStringLiteral("Ghost") });
    // Pid 31337 belongs to no application on the simulated desktop, so the focus must fail after
    // the MRU record is written.
    vm.windowActions().focusWindow(gone);
    EXPECT_EQ(vm.shared().mruState().windowIDs.first(), QStringLiteral("cg-777"));
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Could not focus Ghost"));
    EXPECT_TRUE(vm.toasts().toastIsError());
}

TEST(WindowActions, MinimizeSaysWhatHappenedByTheStateBefore)
{
    ViewModelHarness h;
    h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    TabStudioViewModel &vm = h.start();
    const TabWindowItem inbox = *windowTitled(vm, QStringLiteral("Inbox"));

    // The item passed in is not minimized, so the action minimizes it and the toast says so before
    // any refresh has run.
    vm.windowActions().minimizeWindow(inbox);
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Minimized Inbox"));
    EXPECT_TRUE(h.desktop->window(h.windowNumbers[0])->isMinimized);
    // The refresh after a minimize must land before the list shows isMinimized; 220 ms covers it
    // here.
    h.advance(220);
    h.settle();
    const TabWindowItem minimized = *windowTitled(vm, QStringLiteral("Inbox"));
    ASSERT_TRUE(minimized.isMinimized);

    // Passing the refreshed, minimized item selects the restore branch.
    vm.windowActions().minimizeWindow(minimized);
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Restored Inbox"));
    EXPECT_FALSE(h.desktop->window(h.windowNumbers[0])->isMinimized);

    h.desktop->updateWindow(h.windowNumbers[0], [](SimWindow &window) { window.canMinimize = false; });
    // The stale `inbox` item still reads as not minimized, so a minimize is attempted; the desktop
    // refuses because canMinimize was cleared, and an error toast follows.
    vm.windowActions().minimizeWindow(inbox);
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Window does not support minimize"));
    EXPECT_TRUE(vm.toasts().toastIsError());
}

TEST(WindowActions, WithoutAccessibilityCloseAndMinimizeOnlyExplain)
{
    ViewModelHarness h;
    h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    h.desktop->setAccessibilityGranted(false);
    TabStudioViewModel &vm = h.start();
    const TabWindowItem inbox = *windowTitled(vm, QStringLiteral("Inbox"));
    // Snapshot of the scheduled work, so that any refresh these refused actions might schedule
    // would show up as extra pending entries.
    const int pendingBefore = h.clock.pendingCount();

    vm.windowActions().closeWindow(inbox);
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Grant Accessibility permission to close windows"));
    EXPECT_TRUE(vm.toasts().toastIsError());
    vm.windowActions().minimizeWindow(inbox);
    EXPECT_EQ(
        vm.toasts().toastMessage(), QStringLiteral("Grant Accessibility permission to minimize or restore windows"));
    // The window still exists on the desktop and in the shared list, so neither action reached the
    // platform.
    EXPECT_TRUE(h.desktop->window(h.windowNumbers[0]).has_value());
    EXPECT_EQ(vm.shared().windows().size(), 1);
    // Only the replaced toast's timer moved: no refresh was scheduled.
    EXPECT_EQ(h.clock.pendingCount(), pendingBefore + 1);
}

TEST(WindowActions, CloseEditsEveryListAtOnce)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox"), QStringLiteral("Sent") });
    TabStudioViewModel &vm = h.start();
    // Hovering Mail's target fills the preview with both of Mail's windows once settled.
    vm.dockPreview().handleDockHoverTargetChanged(targetFor(mail, QStringLiteral("Mail")));
    h.settle();
    ASSERT_EQ(vm.dockPreview().dockPreviewWindows().size(), 2);

    // A successful close removes the window from the shared list and from the Dock preview list at
    // once, without waiting for a refresh.
    vm.windowActions().closeWindow(*windowTitled(vm, QStringLiteral("Inbox")));
    EXPECT_EQ(titles(vm.shared().windows()), QStringList { QStringLiteral("Sent") });
    EXPECT_EQ(titles(vm.dockPreview().dockPreviewWindows()), QStringList { QStringLiteral("Sent") });
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Closed Inbox"));
    ASSERT_TRUE(vm.dockPreview().activeDockTarget().has_value());

    // Closing the target's last window clears the Dock target and orders the preview panel out.
    vm.windowActions().closeWindow(*windowTitled(vm, QStringLiteral("Sent")));
    EXPECT_FALSE(vm.dockPreview().activeDockTarget().has_value());
    EXPECT_FALSE(h.dockOverlay->visible);

    // A window without a close button, so pressing it must fail.
    h.desktop->addWindow({ .ownerPID = mail,
        .title = QStringLiteral("Buttonless"),
        .frame = QRectF(0, 0, 400, 300),
        .hasCloseButton = false });
    // Advanced long enough for a refresh to list the new window before it is looked up by title.
    h.advance(250);
    h.settle();
    vm.windowActions().closeWindow(*windowTitled(vm, QStringLiteral("Buttonless")));
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Could not press close button for window"));
    // A failed close leaves the window in the shared list.
    EXPECT_TRUE(windowTitled(vm, QStringLiteral("Buttonless")).has_value());
}

TEST(WindowActions, QuitRemovesTheApplicationAndHidesItsPreview)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox"), QStringLiteral("Sent") });
    h.addApp(QStringLiteral("Notes"), { QStringLiteral("Todo") });
    TabStudioViewModel &vm = h.start();
    vm.dockPreview().handleDockHoverTargetChanged(targetFor(mail, QStringLiteral("Mail")));
    h.settle();

    // A successful quit drops every Mail window from the shared list immediately and clears the
    // Dock target that pointed at Mail.
    vm.windowActions().quitApp(mail, QStringLiteral("Mail"));
    EXPECT_EQ(titles(vm.shared().windows()), QStringList { QStringLiteral("Todo") });
    EXPECT_FALSE(vm.dockPreview().activeDockTarget().has_value());
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Requested quit for Mail"));

    // A refused quit is silent and leaves the lists alone.
    vm.toasts().showToast(QStringLiteral("before"), false);
    // No application has pid 424242, so the quit is refused and the earlier toast survives.
    vm.windowActions().quitApp(424242, QStringLiteral("Nobody"));
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("before"));
    EXPECT_EQ(vm.shared().windows().size(), 1);
}

TEST(WindowActions, HideSaysSoOnlyWhenItWorked)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    TabStudioViewModel &vm = h.start();
    // The toast is shown at once; the isHidden flag on the window only appears after the following
    // refresh.
    vm.windowActions().hideApp(mail, QStringLiteral("Mail"));
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Hidden Mail"));
    h.advance(180);
    h.settle();
    EXPECT_TRUE(windowTitled(vm, QStringLiteral("Inbox"))->isHidden);

    vm.toasts().showToast(QStringLiteral("before"), false);
    // A refused hide leaves the previous toast untouched.
    vm.windowActions().hideApp(424242, QStringLiteral("Nobody"));
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("before"));
}

TEST(DockPreview, ATargetShowsItsApplicationsWindowsAndThumbnails)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox"), QStringLiteral("Sent") });
    h.addApp(QStringLiteral("Notes"), { QStringLiteral("Todo") });
    TabStudioViewModel &vm = h.start();

    vm.dockPreview().handleDockHoverTargetChanged(targetFor(mail, QStringLiteral("Mail")));
    h.settle();
    ASSERT_EQ(vm.dockPreview().activeDockTarget(), targetFor(mail, QStringLiteral("Mail")));
    EXPECT_EQ(titles(vm.dockPreview().dockPreviewWindows()),
        (QStringList { QStringLiteral("Inbox"), QStringLiteral("Sent") }));
    // One show call, carrying Mail's window count of 2 as its second element.
    ASSERT_EQ(h.dockOverlay->shows.size(), 1);
    EXPECT_EQ(h.dockOverlay->shows.first().second, 2);
    // The thumbnail captures run in virtual time, so the clock must move before every preview
    // window has a thumbnail.
    h.advance(100);
    for (const TabWindowItem &window : vm.dockPreview().dockPreviewWindows())
        EXPECT_TRUE(vm.shared().thumbnails().contains(window.id)) << window.title.toStdString();

    // Clearing the target empties the preview list and orders the panel out exactly once.
    vm.dockPreview().handleDockHoverTargetChanged(std::nullopt);
    EXPECT_FALSE(vm.dockPreview().activeDockTarget().has_value());
    EXPECT_TRUE(vm.dockPreview().dockPreviewWindows().isEmpty());
    EXPECT_EQ(h.dockOverlay->orderOuts, 1);
}

TEST(DockPreview, RestingOnADockIconShowsThePreviewAndLeavingHidesIt)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox"), QStringLiteral("Sent") });
    // A Dock with one item whose bundle identifier matches Mail, so hovering that item resolves to
    // Mail's pid.
    h.desktop->setDock({ .items = { { .bundleIdentifier = QStringLiteral("com.example.mail") } } });
    TabStudioViewModel &vm = h.start();
    // Dock hover tracking must be running for pointer moves to matter.
    ASSERT_TRUE(vm.services().isDockHoverActive());

    // Resting on the item's center for longer than the configured hover delay brings up the
    // preview.
    h.desktop->movePointer(h.desktop->dockItemFrame(0)->center());
    h.advance(vm.shared().config().dockHoverDelayMs + 100);
    ASSERT_TRUE(vm.dockPreview().activeDockTarget().has_value());
    EXPECT_EQ(vm.dockPreview().activeDockTarget()->pid, mail);
    EXPECT_EQ(titles(vm.dockPreview().dockPreviewWindows()),
        (QStringList { QStringLiteral("Inbox"), QStringLiteral("Sent") }));

    // Away from the Dock band and from the panel.
    h.desktop->movePointer(QPointF(100, 800));
    // After 300 ms away from both the Dock and the panel, the target is cleared and the panel is
    // hidden.
    h.advance(300);
    EXPECT_FALSE(vm.dockPreview().activeDockTarget().has_value());
    EXPECT_FALSE(h.dockOverlay->visible);
}

TEST(DockPreview, MovingToASecondIconBeforeTheFirstAnswersShowsOnlyTheSecond)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    const qint32 notes = h.addApp(QStringLiteral("Notes"), { QStringLiteral("Todo") });
    TabStudioViewModel &vm = h.start();
    // Mail's accessibility answers take 100 ms, so its enumeration is still running when the
    // second target arrives.
    h.desktop->updateApplication(
        mail, [](SimApplication &app) { app.accessibilityLatency = std::chrono::milliseconds(100); });

    vm.dockPreview().handleDockHoverTargetChanged(targetFor(mail, QStringLiteral("Mail")));
    vm.dockPreview().handleDockHoverTargetChanged(targetFor(notes, QStringLiteral("Notes")));
    h.advance(500);
    // Only the Notes result is shown; Mail's late answer is discarded because a newer target
    // replaced it.
    ASSERT_EQ(h.dockOverlay->shows.size(), 1);
    EXPECT_EQ(h.dockOverlay->shows.first().first.pid, notes);
    EXPECT_EQ(titles(vm.dockPreview().dockPreviewWindows()), QStringList { QStringLiteral("Todo") });
}

TEST(DockPreview, NothingShowsWhileTheSwitcherIsOpenOrPreviewsAreOff)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    h.addApp(QStringLiteral("Notes"), { QStringLiteral("Todo") });
    TabStudioViewModel &vm = h.start();
    h.desktop->updateApplication(
        mail, [](SimApplication &app) { app.accessibilityLatency = std::chrono::milliseconds(100); });

    // The switcher opens while the enumeration runs: its result is dropped.
    vm.dockPreview().handleDockHoverTargetChanged(targetFor(mail, QStringLiteral("Mail")));
    // The switcher opens while Mail's 100 ms enumeration is still running.
    vm.switcher().openSwitcher(false, 0);
    h.advance(500);
    EXPECT_TRUE(h.dockOverlay->shows.isEmpty());

    // With the switcher still open, a fresh hover also shows nothing.
    vm.dockPreview().handleDockHoverTargetChanged(targetFor(mail, QStringLiteral("Mail")));
    h.advance(500);
    EXPECT_TRUE(h.dockOverlay->shows.isEmpty());

    vm.switcher().dismissSwitcherVisuals();
    // With the switcher dismissed, turning the preview setting off keeps the panel from showing.
    vm.services().updateConfig([](SwivraConfig &config) { config.enableDockHoverPreview = false; });
    vm.dockPreview().handleDockHoverTargetChanged(targetFor(mail, QStringLiteral("Mail")));
    h.advance(500);
    EXPECT_TRUE(h.dockOverlay->shows.isEmpty());
}

TEST(DockPreview, RefreshesKeepThePreviewInStepAndAnEmptyOneHides)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    TabStudioViewModel &vm = h.start();
    vm.dockPreview().handleDockHoverTargetChanged(targetFor(mail, QStringLiteral("Mail")));
    h.settle();
    h.desktop->addWindow({ .ownerPID = mail, .title = QStringLiteral("Sent"), .frame = QRectF(0, 0, 400, 300) });
    // A non-forced refresh updates the open preview to the new window count.
    vm.shared().refreshWindows(false);
    h.settle();
    EXPECT_EQ(vm.dockPreview().dockPreviewWindows().size(), 2);

    // Once Mail is gone the refresh leaves the preview empty, and an empty preview clears the
    // target.
    h.desktop->killApplication(mail);
    vm.shared().refreshWindows(false);
    h.settle();
    EXPECT_FALSE(vm.dockPreview().activeDockTarget().has_value());
}

TEST(DockPreview, ThePanelCountsAsUnderThePointerWithinItsSlack)
{
    ViewModelHarness h;
    const qint32 mail = h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    TabStudioViewModel &vm = h.start();
    // The recording panel's frame spans x 500 to 900 and y 100 to 300, so this point is 10 px left
    // of it and 10 px above it.
    h.desktop->movePointer(QPointF(490, 90));
    EXPECT_FALSE(vm.dockPreview().isCursorOverPreviewPanel()); // no panel yet
    vm.dockPreview().handleDockHoverTargetChanged(targetFor(mail, QStringLiteral("Mail")));
    h.settle();
    EXPECT_TRUE(vm.dockPreview().isCursorOverPreviewPanel());
    // 19 px to the left is outside the slack.
    h.desktop->movePointer(QPointF(481, 90));
    EXPECT_FALSE(vm.dockPreview().isCursorOverPreviewPanel());
    // 21 px below the bottom edge at y 300 still counts.
    h.desktop->movePointer(QPointF(700, 321));
    EXPECT_TRUE(vm.dockPreview().isCursorOverPreviewPanel());
    // 23 px below does not, so the slack below the panel ends between 21 and 23 px.
    h.desktop->movePointer(QPointF(700, 323));
    EXPECT_FALSE(vm.dockPreview().isCursorOverPreviewPanel());
}

TEST(DockPreview, TheTestPreviewTakesTheApplicationWithMostWindowsEarlierOnATie)
{
    ViewModelHarness h;
    h.addApp(QStringLiteral("Alpha"), QStringList(5, QStringLiteral("a")));
    const qint32 beta = h.addApp(QStringLiteral("Beta"), QStringList(7, QStringLiteral("b")));
    // Beta and Gamma tie at 7 windows; Beta was added earlier, and its group is second after
    // Alpha's.
    h.addApp(QStringLiteral("Gamma"), QStringList(7, QStringLiteral("c")));
    TabStudioViewModel &vm = h.start();
    ASSERT_EQ(vm.explorer().appGroups().size(), 3);
    ASSERT_EQ(vm.explorer().appGroups()[1].pid, beta);

    vm.dockPreview().simulateDockPreviewTest();
    ASSERT_TRUE(vm.dockPreview().activeDockTarget().has_value());
    EXPECT_EQ(vm.dockPreview().activeDockTarget()->pid, beta);
    // The screen is 1440 wide, so the simulated icon is centered at x 720: 720 − 28 = 692 for a 56
    // px icon.
    EXPECT_EQ(vm.dockPreview().activeDockTarget()->iconFrame, QRectF(720 - 28, 12, 56, 56));
    EXPECT_EQ(vm.dockPreview().dockPreviewWindows().size(), 7);
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Showing live Dock preview for Beta (7 windows)"));
}

TEST(DockPreview, TheTestPreviewWithoutWindowsSaysSo)
{
    ViewModelHarness h;
    // No applications were added, so there is nothing to preview.
    TabStudioViewModel &vm = h.start();
    vm.dockPreview().simulateDockPreviewTest();
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("No open windows available to preview"));
    EXPECT_TRUE(vm.toasts().toastIsError());
    EXPECT_FALSE(vm.dockPreview().activeDockTarget().has_value());
}

TEST(SettingsActions, ExclusionsCompareWithoutLetterCase)
{
    ViewModelHarness h;
    h.addApp(QStringLiteral("Mail"), { QStringLiteral("Inbox") });
    TabStudioViewModel &vm = h.start();

    // The ID is trimmed before it is stored, and the change is saved to the store at once, as the
    // following load shows without settling.
    vm.services().addExcludedBundleID(QStringLiteral("  com.example.mail \n"));
    EXPECT_EQ(vm.shared().config().excludedBundleIDs, QStringList { QStringLiteral("com.example.mail") });
    EXPECT_EQ(h.store().loadConfig().excludedBundleIDs, vm.shared().config().excludedBundleIDs);
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Excluded com.example.mail"));
    // Once the refresh settles, Mail's only window is filtered out.
    h.settle();
    EXPECT_TRUE(vm.shared().windows().isEmpty());

    vm.toasts().showToast(QStringLiteral("before"), false);
    // A differently cased duplicate and a blank entry are both ignored, with no toast.
    vm.services().addExcludedBundleID(QStringLiteral(" COM.Example.Mail "));
    vm.services().addExcludedBundleID(QStringLiteral("   "));
    EXPECT_EQ(vm.shared().config().excludedBundleIDs.size(), 1);
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("before"));

    // Removal also ignores letter case, and Mail's window returns after the next refresh.
    vm.services().removeExcludedBundleID(QStringLiteral("COM.EXAMPLE.MAIL"));
    EXPECT_TRUE(vm.shared().config().excludedBundleIDs.isEmpty());
    h.settle();
    EXPECT_EQ(vm.shared().windows().size(), 1);
}

TEST(SettingsActions, DefaultsAreRestoredAndSaved)
{
    ViewModelHarness h;
    TabStudioViewModel &vm = h.start();
    vm.services().updateConfig([](SwivraConfig &config) {
        config.maxThumbnailsPerRow = 6;
        config.enableDockHoverPreview = false;
    });
    vm.services().resetConfigToDefaults();
    EXPECT_EQ(vm.shared().config(), SwivraConfig::defaultConfig());
    EXPECT_EQ(h.store().loadConfig(), SwivraConfig::defaultConfig());
    // Restoring the defaults turns the Dock preview back on, so hover tracking runs again.
    EXPECT_TRUE(vm.services().isDockHoverActive());
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Settings restored to defaults"));
}

TEST(SettingsActions, AccessibilityPromptOpensTheSettingsWhileMissing)
{
    ViewModelHarness h;
    h.desktop->setAccessibilityGranted(false);
    TabStudioViewModel &vm = h.start();

    // While permission is missing, the prompt asks the desktop once, opens one settings location
    // and starts watching for the grant.
    vm.services().requestAccessibilityPrompt();
    EXPECT_EQ(h.desktop->accessibilityPromptCount(), 1);
    EXPECT_EQ(h.desktop->openedURLs().size(), 1);
    EXPECT_FALSE(vm.toasts().toastIsError());
    EXPECT_TRUE(vm.toasts().toastMessage()->startsWith(QStringLiteral("Enable Swivra in Accessibility")));
    EXPECT_TRUE(vm.services().isPermissionWatchRunning());

    h.desktop->setAccessibilityGranted(true);
    // Once granted, the same call reports success, starts the Alt-Tab tap, stops the watch and
    // opens nothing more.
    vm.services().requestAccessibilityPrompt();
    EXPECT_EQ(vm.toasts().toastMessage(), QStringLiteral("Accessibility permission active!"));
    EXPECT_TRUE(vm.services().isAltTabTapActive());
    EXPECT_FALSE(vm.services().isPermissionWatchRunning());
    EXPECT_EQ(h.desktop->openedURLs().size(), 1);
}

TEST(SettingsActions, StaleResetRunsTheToolOnlyWhenItIsThere)
{
    ViewModelHarness h;
    h.desktop->setAccessibilityGranted(false);
    TabStudioViewModel &vm = h.start();

    // The default resetTool path points at no file, so no tool runs, yet the user is still told to
    // re-enable and settings are opened.
    vm.services().resetStaleAccessibilityAndPrompt();
    EXPECT_TRUE(h.toolRuns.isEmpty());
    EXPECT_EQ(vm.toasts().toastMessage(),
        QStringLiteral("Old TCC entry cleared. Re-enable Swivra in System Settings → Accessibility."));
    EXPECT_EQ(h.desktop->openedURLs().size(), 1);

    // An executable stands in for the tool.
    const QString tool = h.folder.filePath(QStringLiteral("reset-tool"));
    QFile file(tool);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The old model is destroyed before start() builds another on the same harness; start() copies
    // resetTool into the facts only when the desktop declares a reset tool.
    h.model.reset();
    h.resetTool = tool;
    TabStudioViewModel &again = h.start();
    again.services().resetStaleAccessibilityAndPrompt();
    ASSERT_EQ(h.toolRuns.size(), 1);
    EXPECT_EQ(h.toolRuns.first().executable, tool);
    EXPECT_EQ(h.toolRuns.first().arguments,
        (QStringList {
            QStringLiteral("reset"), QStringLiteral("Accessibility"), SimDesktop::defaultOwnBundleIdentifier }));
    EXPECT_TRUE(h.toolRuns.first().captureFullStdout);
    // Asks for up to five recent entries at warn level; the reset should have logged one under
    // "permission".
    const QList<QuorLogEntry> entries = h.logger->recentEntries(5, QuorLogLevel::warn);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first().message,
        QStringLiteral("Reset stale TCC Accessibility entry for ") + SimDesktop::defaultOwnBundleIdentifier);
    EXPECT_EQ(entries.first().category, QStringLiteral("permission"));

    // A desktop that declares no reset tool only prompts, whatever lies where the tool was.
    h.model.reset();
    h.toolRuns.clear();
    DesktopFacts facts = h.desktop->facts();
    // The facts no longer declare a tool, so start() leaves the executable alone and it is never
    // run.
    facts.accessibilityResetTool.reset();
    h.desktop->setFacts(facts);
    TabStudioViewModel &withoutTool = h.start();
    const qsizetype openedBefore = h.desktop->openedURLs().size();
    const int promptsBefore = h.desktop->accessibilityPromptCount();
    withoutTool.services().resetStaleAccessibilityAndPrompt();
    EXPECT_TRUE(h.toolRuns.isEmpty());
    // Without a tool, the action still opens settings and prompts once each.
    EXPECT_EQ(h.desktop->openedURLs().size(), openedBefore + 1);
    EXPECT_EQ(h.desktop->accessibilityPromptCount(), promptsBefore + 1);
}

TEST(SettingsActions, InputMonitoringAndPermissionPanesOpen)
{
    ViewModelHarness h;
    TabStudioViewModel &vm = h.start();
    vm.services().openInputMonitoringSettings();
    ASSERT_EQ(h.desktop->openedURLs().size(), 1);
    EXPECT_EQ(h.desktop->openedURLs().first().toString(),
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent"));
    vm.services().openPermissionSettings(QuorSystemPermissionKind::screenRecording);
    ASSERT_EQ(h.desktop->openedURLs().size(), 2);
    EXPECT_EQ(h.desktop->openedURLs().last().toString(),
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"));
}

TEST(SettingsActions, ADesktopWithoutSettingsLocationsOpensNothing)
{
    ViewModelHarness h;
    DesktopFacts facts = h.desktop->facts();
    // No settings locations are declared, so every path that would open one opens nothing.
    facts.permissionSettings.clear();
    h.desktop->setFacts(facts);
    TabStudioViewModel &vm = h.start();
    vm.services().openInputMonitoringSettings();
    vm.services().openPermissionSettings(QuorSystemPermissionKind::accessibility);
    vm.services().requestAccessibilityPrompt();
    EXPECT_TRUE(h.desktop->openedURLs().isEmpty());
}

// One launch-at-login case: whether the desktop refuses, the requested state, and the expected
// state, toast and error flag afterwards.
struct LoginCase
{
    const char *label;
    bool refuses;
    bool request;
    bool expectedState;
    const char *expectedToast;
    bool isError;
};

// Empty fixture that lets gtest run the test below once per LoginCase.
class LoginItemToggle : public testing::TestWithParam<LoginCase>
{
};

TEST_P(LoginItemToggle, ReportsTheSystemsActualState)
{
    const LoginCase c = GetParam();
    ViewModelHarness h;
    // The starting status is the opposite of the request, so each toggle asks for a real change.
    h.desktop->setLoginItemStatus(c.request ? LoginItem::Status::notRegistered : LoginItem::Status::enabled);
    TabStudioViewModel &vm = h.start();
    // The failure is set after start(), so only the toggle meets it and not the model's startup
    // reads.
    if (c.refuses)
        h.desktop->setLoginItemFailure(QStringLiteral("Operation not permitted"));
    vm.services().toggleLaunchAtLogin(c.request);
    // The reported state comes from the system's answer: a refused request stays off.
    EXPECT_EQ(vm.services().launchAtLogin(), c.expectedState);
    EXPECT_EQ(vm.toasts().toastMessage(), QString::fromUtf8(c.expectedToast));
    EXPECT_EQ(vm.toasts().toastIsError(), c.isError);
}

// Each case's label becomes its test name suffix.
INSTANTIATE_TEST_SUITE_P(Outcomes, LoginItemToggle,
    testing::Values(LoginCase { "on", false, true, true, "Swivra will start at login", false },
        LoginCase { "off", false, false, false, "Launch at login disabled", false },
        LoginCase { "refusedOn", true, true, false, "Could not update login item status", true }),
    [](const auto &info) { return std::string(info.param.label); });
