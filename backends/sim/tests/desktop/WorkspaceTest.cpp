/*
 * Checks the simulated window server, workspace and displays against the behaviour the application
 * expects of a desktop, starting each test from SimTestWorld. The window server tests read entries
 * through copyWindowList and stage missing fields, unlisted windows, withheld titles and an
 * unavailable server. The workspace tests drive activation, hiding, quitting, minimizing and
 * closing through a table, then check focus, window visibility and the deferred activation
 * notification. Later tests cover stacking order, snapshots, installed bundles, observer
 * lifetimes, and screen geometry with the pointer and modifier state. Notifications wait on the
 * manual clock, so tests call runPending before expecting them.
 */
#include "SimTestWorld.h"
#include "platform/Displays.h"
#include "platform/WindowServer.h"

#include <gtest/gtest.h>

using namespace swivra;

using namespace std::chrono_literals;
using W = SimTestWorld;

namespace {

// Maps entries to their window numbers, writing 0 for an entry without one so that each position
// still matches its entry.
QList<quint32> numbers(const QList<WindowServerEntry> &entries)
{
    QList<quint32> listed;
    for (const WindowServerEntry &entry : entries)
        listed << entry.windowNumber.value_or(0);
    return listed;
}

// Searches the allWindows list, so minimized and off-screen windows are found too; an unreadable
// list and an absent number both give an empty optional.
std::optional<WindowServerEntry> entryFor(SimDesktop &desktop, quint32 number)
{
    const auto entries = desktop.windowServer().copyWindowList(WindowServer::ListOption::allWindows);
    for (const WindowServerEntry &entry : entries.value_or(QList<WindowServerEntry> {})) {
        if (entry.windowNumber == number)
            return entry;
    }
    return std::nullopt;
}

TEST(SimWindowServer, ListsOnScreenWindowsByLayerThenTheOnesOffScreen)
{
    W w;
    // The Dock's strip is not one of the world's named windows, so its number is read from the
    // front of the stacking order.
    const quint32 dockStrip = w.desktop->stackingOrder().first();
    const auto all = w.desktop->windowServer().copyWindowList(WindowServer::ListOption::allWindows);
    ASSERT_TRUE(all);
    // Expected order: the Dock strip, then the layer-3 agent panel ahead of the frontmost Editor,
    // then the layer-0 windows in the order they were added, and the minimized Draft last because
    // it is off screen.
    EXPECT_EQ(numbers(*all),
        (QList<quint32> {
            dockStrip, W::agentPanel, W::editorMain, W::browserMain, W::editorSecond, W::mailMain, W::mailMinimized }));
    // onScreenOnly drops exactly the minimized Draft, leaving one entry fewer than allWindows.
    const auto onScreen = w.desktop->windowServer().copyWindowList(WindowServer::ListOption::onScreenOnly);
    EXPECT_FALSE(numbers(*onScreen).contains(W::mailMinimized));
    EXPECT_EQ(onScreen->size(), all->size() - 1);

    // An entry mirrors its window: the owner name comes from the application's localized name, the
    // bounds from the frame and the name from the title, non-ASCII characters included.
    const WindowServerEntry browser = *entryFor(*w.desktop, W::browserMain);
    EXPECT_EQ(browser.ownerPID, W::browserPID);
    EXPECT_EQ(browser.ownerName, QStringLiteral("Browser"));
    EXPECT_EQ(browser.layer, 0);
    EXPECT_EQ(browser.alpha, 1.0);
    EXPECT_EQ(browser.bounds, QRectF(-1800, 100, 1200, 800));
    EXPECT_EQ(browser.isOnScreen, true);
    EXPECT_EQ(browser.name, QStringLiteral("Über uns — Café"));
    EXPECT_EQ(entryFor(*w.desktop, W::mailMinimized)->isOnScreen, false);
}

TEST(SimWindowServer, StagesMissingFieldsUnlistedWindowsAndAnUnreadableList)
{
    W w;
    w.desktop->updateWindow(W::editorSecond, [](SimWindow &window) {
        // Omitted fields arrive as empty optionals, while the others, such as alpha, are still
        // filled in.
        window.omittedServerFields = SimWindow::ServerField::layer | SimWindow::ServerField::isOnScreen;
    });
    // An unlisted window still exists but has no entry at all.
    w.desktop->updateWindow(W::mailMain, [](SimWindow &window) { window.isListedByWindowServer = false; });
    // Off the active space, a window reports isOnScreen false although it is neither minimized nor
    // hidden.
    w.desktop->updateWindow(W::editorMain, [](SimWindow &window) { window.isOnActiveSpace = false; });

    const WindowServerEntry second = *entryFor(*w.desktop, W::editorSecond);
    EXPECT_FALSE(second.layer);
    EXPECT_FALSE(second.isOnScreen);
    EXPECT_TRUE(second.alpha);
    EXPECT_FALSE(entryFor(*w.desktop, W::mailMain));
    EXPECT_EQ(entryFor(*w.desktop, W::editorMain)->isOnScreen, false);

    // With the server unavailable, the whole list is an empty optional rather than an empty list.
    w.desktop->setWindowServerAvailable(false);
    EXPECT_FALSE(w.desktop->windowServer().copyWindowList(WindowServer::ListOption::allWindows));
}

TEST(SimWindowServer, SharesOtherApplicationsTitlesOnlyWithScreenRecording)
{
    W w;
    // Registering an application under defaultOwnPID makes its window count as the test process's
    // own.
    w.desktop->addApplication({ .pid = SimDesktop::defaultOwnPID, .localizedName = QStringLiteral("Swivra") });
    const quint32 own = w.desktop->addWindow(
        { .ownerPID = SimDesktop::defaultOwnPID, .title = QStringLiteral("Studio"), .frame = QRectF(0, 0, 400, 300) });
    // Without screen recording, other applications' titles are withheld as an empty name, while
    // the own window's title is still reported.
    w.desktop->setScreenRecordingGranted(false);
    EXPECT_FALSE(entryFor(*w.desktop, W::editorMain)->name);
    EXPECT_EQ(entryFor(*w.desktop, own)->name, QStringLiteral("Studio"));
}

TEST(SimWindowServer, TitlesFromInvalidBytesArriveWithReplacementCharacters)
{
    W w;
    // The test checks only that the bytes before and after the middle pair come through as "ab"
    // and "c" and that a replacement character appears somewhere.
    w.desktop->updateWindow(W::editorMain, [](SimWindow &window) {
        window.setTitleBytes(QByteArray("ab\xff\xfe"
                                        "c"));
    });
    const QString name = *entryFor(*w.desktop, W::editorMain)->name;
    EXPECT_TRUE(name.startsWith(QStringLiteral("ab")));
    EXPECT_TRUE(name.endsWith(QLatin1Char('c')));
    EXPECT_TRUE(name.contains(QChar(QChar::ReplacementCharacter)));
}

// ---- The workspace and the rules of focus ----

struct ActionCase
{
    const char *label;
    // Runs the action under test; its result is compared with accepted.
    std::function<bool(SimDesktop &)> act;
    bool accepted;
    // Frontmost pid expected right after act, before the notification queue runs.
    std::optional<qint32> frontmostAfter;
    // Windows expected on and off screen afterwards.
    QList<quint32> onScreen;
    // Windows that must still exist but not be on screen.
    QList<quint32> offScreen;
    // Windows that must no longer exist.
    QList<quint32> gone;
    // The activation notification that arrives at the scheduler's next turn, if any.
    std::optional<qint32> announced;
};

class SimWorkspaceActions : public ::testing::TestWithParam<ActionCase>
{
};

TEST_P(SimWorkspaceActions, ChangeTheWorldAsADesktopWould)
{
    const ActionCase &c = GetParam();
    W w;
    QList<qint32> announced;
    // Held for the whole test; its callback records each announced pid.
    const Subscription observer = w.desktop->workspace().observeApplicationActivated(
        [&](const RunningApplication &app) { announced << app.pid; });

    // The frontmost application changes synchronously with the call; only the announcement waits
    // for the clock.
    EXPECT_EQ(c.act(*w.desktop), c.accepted);
    EXPECT_EQ(w.desktop->frontmostPID(), c.frontmostAfter);
    EXPECT_TRUE(announced.isEmpty()) << "notifications arrive after the call, at the scheduler's next turn";
    w.clock.runPending();
    // At most one announcement is expected per case.
    EXPECT_EQ(announced, c.announced ? QList<qint32> { *c.announced } : QList<qint32> {});

    for (quint32 number : c.onScreen)
        EXPECT_TRUE(w.desktop->isWindowOnScreen(number)) << number;
    for (quint32 number : c.offScreen) {
        EXPECT_TRUE(w.desktop->window(number)) << number;
        EXPECT_FALSE(w.desktop->isWindowOnScreen(number)) << number;
    }
    for (quint32 number : c.gone)
        EXPECT_FALSE(w.desktop->window(number)) << number;
}

// Every case starts with Editor frontmost. Activating an application brings its visible window
// forward but leaves a minimized one off screen. Activating the frontmost one is accepted yet
// announces nothing. Hiding or quitting the frontmost application passes the focus to Browser,
// whose window comes right after Editor's front window in the starting stack, and announces it.
// Hiding a background application changes no focus.
INSTANTIATE_TEST_SUITE_P(Cases, SimWorkspaceActions,
    ::testing::Values(
        ActionCase { "activateAnother", [](SimDesktop &d) { return d.workspace().activate(W::mailPID); }, true,
            W::mailPID, { W::mailMain }, { W::mailMinimized }, {}, W::mailPID },
        ActionCase { "activateTheFrontmostAnnouncesNothing",
            [](SimDesktop &d) { return d.workspace().activate(W::editorPID); }, true, W::editorPID, {}, {}, {},
            std::nullopt },
        ActionCase { "hideTheFrontmostHandsTheFocusOn", [](SimDesktop &d) { return d.workspace().hide(W::editorPID); },
            true, W::browserPID, { W::browserMain }, { W::editorMain, W::editorSecond }, {}, W::browserPID },
        ActionCase { "hideInTheBackground", [](SimDesktop &d) { return d.workspace().hide(W::mailPID); }, true,
            W::editorPID, {}, { W::mailMain }, {}, std::nullopt },
        ActionCase { "activateAHiddenOneUnhidesIt",
            [](SimDesktop &d) { return d.hideApplication(W::mailPID) && d.workspace().activate(W::mailPID); }, true,
            W::mailPID, { W::mailMain }, {}, {}, W::mailPID },
        ActionCase { "terminateQuits", [](SimDesktop &d) { return d.workspace().terminate(W::editorPID); }, true,
            W::browserPID, {}, {}, { W::editorMain, W::editorSecond }, W::browserPID },
        ActionCase { "terminateRefused",
            [](SimDesktop &d) {
                // A refused quit makes terminate return false and leaves Editor frontmost with its
                // windows.
                d.updateApplication(W::editorPID,
                    [](SimApplication &app) { app.quitBehaviour = SimApplication::QuitBehaviour::refuses; });
                return d.workspace().terminate(W::editorPID);
            },
            false, W::editorPID, { W::editorMain }, {}, {}, std::nullopt },
        ActionCase { "terminateAcceptedButStaysOpen",
            [](SimDesktop &d) {
                // Unlike refuses, staysOpen makes terminate report the request as accepted, yet
                // Editor keeps running, stays frontmost, and nothing is announced.
                d.updateApplication(W::editorPID,
                    [](SimApplication &app) { app.quitBehaviour = SimApplication::QuitBehaviour::staysOpen; });
                return d.workspace().terminate(W::editorPID);
            },
            true, W::editorPID, { W::editorMain }, {}, {}, std::nullopt },
        ActionCase { "killIgnoresTheQuitBehaviour",
            [](SimDesktop &d) {
                // Killing bypasses even a refusing quit behaviour: Editor's window goes and
                // Browser is announced as frontmost.
                d.updateApplication(W::editorPID,
                    [](SimApplication &app) { app.quitBehaviour = SimApplication::QuitBehaviour::refuses; });
                return d.killApplication(W::editorPID);
            },
            true, W::browserPID, {}, {}, { W::editorMain }, W::browserPID },
        ActionCase { "actionsOnAnUnknownPidFail",
            [](SimDesktop &d) {
                Workspace &ws = d.workspace();
                // With ||, the case's false result needs every call to return false, and any true
                // one would stop the chain early; all four are expected to fail for an unknown
                // pid.
                return ws.activate(4242) || ws.hide(4242) || ws.unhide(4242) || ws.terminate(4242);
            },
            false, W::editorPID, {}, {}, {}, std::nullopt },
        ActionCase { "actionsOnATerminatedOneFail",
            [](SimDesktop &d) {
                // A terminated application keeps its window, which counts as off screen, and
                // activate, hide and terminate are all refused.
                d.updateApplication(W::mailPID, [](SimApplication &app) { app.isTerminated = true; });
                Workspace &ws = d.workspace();
                return ws.activate(W::mailPID) || ws.hide(W::mailPID) || ws.terminate(W::mailPID);
            },
            false, W::editorPID, {}, { W::mailMain }, {}, std::nullopt },
        ActionCase { "aProhibitedApplicationCannotBeActivated",
            [](SimDesktop &d) {
                // Without a pid the desktop assigns one and returns it here; the prohibited
                // activation policy then makes activation fail.
                const qint32 daemon = d.addApplication({ .localizedName = QStringLiteral("Daemon"),
                    .activationPolicy = RunningApplication::ActivationPolicy::prohibited });
                return d.workspace().activate(daemon);
            },
            false, W::editorPID, {}, {}, {}, std::nullopt },
        ActionCase { "minimizeAndRestore",
            [](SimDesktop &d) { return d.setWindowMinimized(W::editorMain, true) && d.setWindowMinimized(W::mailMinimized, false); },
            true, W::editorPID, { W::mailMinimized, W::editorSecond }, { W::editorMain }, {}, std::nullopt },
        ActionCase { "closeButtonCloses", [](SimDesktop &d) { return d.pressCloseButton(W::editorSecond); }, true,
            W::editorPID, { W::editorMain }, {}, { W::editorSecond }, std::nullopt },
        ActionCase { "noCloseButtonNothingCloses", [](SimDesktop &d) { return d.pressCloseButton(W::mailMain); },
            false, W::editorPID, { W::mailMain }, {}, {}, std::nullopt },
        ActionCase { "closeAskingToSaveStaysOpen",
            [](SimDesktop &d) {
                // A window that stays open when closed still makes pressCloseButton return true,
                // and the window survives; with no close button, the call returns false instead.
                d.updateWindow(W::editorSecond,
                    [](SimWindow &window) { window.closeBehaviour = SimWindow::CloseBehaviour::staysOpen; });
                return d.pressCloseButton(W::editorSecond);
            },
            true, W::editorPID, { W::editorSecond }, {}, {}, std::nullopt }),
    byLabel);

TEST(SimWorkspace, ActivationBringsWindowsForwardInTheirOrder)
{
    W w;
    // Activated with no options, first Mail and then Editor.
    w.desktop->activateApplication(W::mailPID, {});
    w.desktop->activateApplication(W::editorPID, {});
    QList<quint32> order = w.desktop->stackingOrder();
    EXPECT_EQ(order.mid(0, 2), (QList<quint32> { W::editorMain, W::mailMain }))
        << "without allWindows only the front window comes forward";
    EXPECT_GT(order.indexOf(W::editorSecond), order.indexOf(W::mailMain));

    // With allWindows, both Editor windows move ahead of Mail's and keep their own relative order.
    w.desktop->activateApplication(W::editorPID, Workspace::ActivationOption::allWindows);
    order = w.desktop->stackingOrder();
    EXPECT_EQ(order.mid(0, 3), (QList<quint32> { W::editorMain, W::editorSecond, W::mailMain }));
}

TEST(SimWorkspace, RaisingAWindowPutsItInFrontOfItsApplicationsOtherWindowsOnly)
{
    W w;
    // Raising a window of a background application reorders only Mail's windows; Editor's front
    // window stays ahead of it.
    EXPECT_TRUE(w.desktop->raiseWindow(W::mailMain));
    QList<quint32> order = w.desktop->stackingOrder();
    EXPECT_LT(order.indexOf(W::editorMain), order.indexOf(W::mailMain)) << "Mail is not frontmost";

    // For the frontmost application, the raised window ends up ahead of Editor's other window and
    // of every other application's windows.
    w.desktop->raiseWindow(W::editorSecond);
    order = w.desktop->stackingOrder();
    EXPECT_LT(order.indexOf(W::editorSecond), order.indexOf(W::editorMain));
    EXPECT_LT(order.indexOf(W::editorSecond), order.indexOf(W::browserMain));
}

TEST(SimWorkspace, SnapshotsKeepWhatTheySawAndShareTheirIcons)
{
    W w;
    // RunningApplication values are snapshots: the one taken before hiding keeps isHidden false
    // after the change.
    const RunningApplication before = *w.desktop->workspace().runningApplication(W::mailPID);
    w.desktop->hideApplication(W::mailPID);
    const RunningApplication after = *w.desktop->workspace().runningApplication(W::mailPID);
    EXPECT_FALSE(before.isHidden);
    EXPECT_TRUE(after.isHidden);
    EXPECT_FALSE(before.icon.isNull());
    // Both snapshots share one icon, shown by equal cache keys.
    EXPECT_EQ(before.icon.cacheKey(), after.icon.cacheKey());
    // The bundle URL takes the form /Applications/<name>.app, the same form urlForApplication
    // returns for Editor and Music below.
    EXPECT_EQ(before.bundleURL, QUrl::fromLocalFile(QStringLiteral("/Applications/Mail.app")));

    QList<qint32> pids;
    for (const RunningApplication &app : w.desktop->workspace().runningApplications())
        pids << app.pid;
    // Running applications come in the order they were added, with the Dock process last; Music is
    // only installed and does not appear.
    EXPECT_EQ(pids, (QList<qint32> { W::editorPID, W::browserPID, W::mailPID, W::agentPID, W::dockPID }));
    EXPECT_EQ(w.desktop->workspace().frontmostApplication()->pid, W::editorPID);
}

TEST(SimWorkspace, KnowsInstalledBundlesAndFiles)
{
    W w;
    Workspace &workspace = w.desktop->workspace();
    const QUrl music = QUrl::fromLocalFile(QStringLiteral("/Applications/Music.app"));
    // Running and installed-only applications both resolve to a bundle URL; an unknown identifier
    // gives an empty optional.
    EXPECT_EQ(workspace.urlForApplication(QStringLiteral("com.example.music")), music);
    EXPECT_EQ(workspace.urlForApplication(QStringLiteral("com.example.editor")),
        QUrl::fromLocalFile(QStringLiteral("/Applications/Editor.app")));
    EXPECT_FALSE(workspace.urlForApplication(QStringLiteral("com.example.none")));
    EXPECT_EQ(workspace.bundleIdentifierOfApplication(music), QStringLiteral("com.example.music"));
    // A trailing slash on the bundle URL still matches; an unknown bundle gives an empty string
    // rather than an empty optional.
    EXPECT_EQ(workspace.bundleIdentifierOfApplication(QUrl::fromLocalFile(QStringLiteral("/Applications/Music.app/"))),
        QStringLiteral("com.example.music"));
    EXPECT_EQ(workspace.bundleIdentifierOfApplication(QUrl::fromLocalFile(QStringLiteral("/tmp/none.app"))), QString());
    // A known bundle and an existing directory both have icons; a missing path gives a null icon.
    EXPECT_FALSE(workspace.iconForFile(QStringLiteral("/Applications/Music.app")).isNull());
    EXPECT_FALSE(workspace.iconForFile(QStringLiteral(SWIVRA_SOURCE_DIR)).isNull());
    EXPECT_TRUE(workspace.iconForFile(QStringLiteral("/no/such/file")).isNull());
    // The workspace reports the default own pid and bundle identifier even though no application
    // with that pid was added in this test.
    EXPECT_EQ(workspace.ownProcessIdentifier(), SimDesktop::defaultOwnPID);
    EXPECT_EQ(workspace.ownBundleIdentifier(), QStringLiteral("com.calderra.swivra"));
}

TEST(SimWorkspace, OwnActivationAndTerminationReachTheirObservers)
{
    W w;
    // Adding an application at defaultOwnPID makes it the own application that the two observers
    // below watch.
    const qint32 own
        = w.desktop->addApplication({ .pid = SimDesktop::defaultOwnPID, .localizedName = QStringLiteral("Swivra") });
    int becameActive = 0;
    int willTerminate = 0;
    Subscription active = w.desktop->workspace().observeOwnApplicationBecameActive([&] { ++becameActive; });
    Subscription terminate = w.desktop->workspace().observeOwnApplicationWillTerminate([&] { ++willTerminate; });

    // Activating another application never reaches the own-activation observer, even after the
    // queue runs.
    w.desktop->activateApplication(W::mailPID);
    w.clock.runPending();
    EXPECT_EQ(becameActive, 0);
    // Activating the own application reaches the observer once, after the queue runs.
    w.desktop->workspace().activate(own, Workspace::ActivationOption::ignoringOtherApps);
    w.clock.runPending();
    EXPECT_EQ(becameActive, 1);

    // Termination reaches its observer synchronously, without running the clock; after cancel, a
    // second termination reaches nobody.
    w.desktop->terminateOwnApplication();
    EXPECT_EQ(willTerminate, 1);
    terminate.cancel();
    w.desktop->terminateOwnApplication();
    EXPECT_EQ(willTerminate, 1);
}

TEST(SimWorkspace, ACancelledObserverMissesANotificationAlreadyOnItsWay)
{
    W w;
    int calls = 0;
    Subscription observer
        = w.desktop->workspace().observeApplicationActivated([&](const RunningApplication &) { ++calls; });
    // The notification is queued here, so cancelling before runPending stops its delivery.
    w.desktop->activateApplication(W::browserPID);
    observer.cancel();
    w.clock.runPending();
    EXPECT_EQ(calls, 0);
}

TEST(SimWorkspace, SubscriptionsAndNotificationsMayOutliveTheDesktop)
{
    // The clock, the subscription and the counter all outlive the desktop created in the inner
    // scope.
    ManualScheduler clock;
    Subscription observer;
    int calls = 0;
    {
        auto desktop = SimDesktop::create(clock);
        const qint32 pid = desktop->addApplication({ .localizedName = QStringLiteral("One") });
        observer = desktop->workspace().observeApplicationActivated([&](const RunningApplication &) { ++calls; });
        // Queues a notification; the desktop is then destroyed while it is still pending.
        desktop->activateApplication(pid);
    }
    // Running the queue after the desktop is gone delivers nothing, and cancelling afterwards is
    // still allowed.
    clock.runPending();
    observer.cancel();
    EXPECT_EQ(calls, 0);
}

// ---- Displays ----

TEST(SimDisplays, ScreensComePrimaryFirstWithVisibleFramesWithoutMenuBarAndDock)
{
    W w;
    // A third screen with an explicit visible frame; screens come back primary first, then in the
    // order they were added.
    w.desktop->addScreen(QRectF(0, -900, 1600, 900), QRectF(0, -900, 1600, 870));
    const QList<DisplayScreen> screens = w.desktop->displays().screens();
    ASSERT_EQ(screens.size(), 3);
    EXPECT_EQ(screens[0].frame, QRectF(0, 0, 1440, 900));
    EXPECT_EQ(screens[1].frame, QRectF(-1920, 0, 1920, 1080));
    EXPECT_EQ(screens[2].frame, QRectF(0, -900, 1600, 900)) << "below the primary one";
    // The Dock is 48 thick plus SimWorld::dockMargin on each side. Here y grows upward, as the
    // screen at y = -900 lies below the primary, so the primary's visible frame starts above the
    // Dock and loses both its thickness and the menu bar height.
    const double dockThickness = 48 + 2 * SimWorld::dockMargin;
    EXPECT_EQ(screens[0].visibleFrame, QRectF(0, dockThickness, 1440, 900 - SimWorld::menuBarHeight - dockThickness));
    // The second screen loses only the menu bar height, and the third keeps exactly the visible
    // frame it was given.
    EXPECT_EQ(screens[1].visibleFrame, QRectF(-1920, 0, 1920, 1080 - SimWorld::menuBarHeight));
    EXPECT_EQ(screens[2].visibleFrame, QRectF(0, -900, 1600, 870));
    // primaryHeight is the primary screen's height, 900.
    EXPECT_EQ(w.desktop->primaryHeight(), 900);
}

TEST(SimDisplays, MainScreenFollowsTheFrontmostWindowAndThePointerIsReadBack)
{
    W w;
    Displays &displays = w.desktop->displays();
    // With Editor frontmost, the main screen is the primary; once Browser, whose window lies at
    // negative x, is frontmost, it is the left screen.
    EXPECT_EQ(displays.mainScreen()->frame, QRectF(0, 0, 1440, 900));
    w.desktop->activateApplication(W::browserPID);
    EXPECT_EQ(displays.mainScreen()->frame, QRectF(-1920, 0, 1920, 1080));

    // Pointer position and modifier flags set on the desktop are read back unchanged through
    // Displays.
    w.desktop->movePointer(QPointF(-100, 50));
    EXPECT_EQ(displays.pointerLocation(), QPointF(-100, 50));
    w.desktop->setModifierFlags(ModifierFlag::option | ModifierFlag::shift);
    EXPECT_EQ(displays.currentModifierFlags(), ModifierFlag::option | ModifierFlag::shift);

    // With no screens left, mainScreen is empty and the screen list is empty.
    w.desktop->removeAllScreens();
    EXPECT_FALSE(displays.mainScreen());
    EXPECT_TRUE(displays.screens().isEmpty());
    EXPECT_EQ(w.desktop->primaryHeight(), 1080);
}

} // namespace
