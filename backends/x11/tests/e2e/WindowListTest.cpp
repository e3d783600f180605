/*
 * Exercises the X11 desktop end to end on a live virtual display, through the window list,
 * workspace, accessibility and displays services of one connected desktop. Each test starts helper
 * clients through the fixture's launch(), which returns only once their windows are listed, and
 * then compares what the services report with what the clients were told to do. Asynchronous
 * effects such as activation, hiding, closing and panel struts are awaited with settle(), which
 * re-reads the server before each check. Keys and pointer moves go through a second XCB connection
 * so they reach the server like real input.
 */
#include "X11DesktopFixture.h"
#include "backends/x11/X11Accessibility.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/Displays.h"
#include "platform/Workspace.h"

#include <unistd.h>

TEST_F(X11DesktopTest, ListsClientWindowsFrontToBackWithTheirOwnersAndFrames)
{
    Client &first = launch(
        { QStringLiteral("--title"), QStringLiteral("First"), QStringLiteral("--size"), QStringLiteral("300x200") });
    Client &second = launch({ QStringLiteral("--title"), QStringLiteral("Merhaba dünya — 你好"),
        QStringLiteral("--class"), QStringLiteral("Greeter") });
    // Activation is asynchronous, so the front-to-back order is only checked once the newer window
    // has become active.
    ASSERT_TRUE(settle([&] { return activeWindow() == second.windows[0]; }));

    // One snapshot serves both the order check and the panel search below, so both see the same
    // stacking.
    const auto list = desktop->windowServer().copyWindowList(WindowServer::ListOption::allWindows);
    ASSERT_TRUE(list);
    QList<quint32> order;
    // Other windows such as the panel share the list, so only the two test windows are kept, in
    // the order they were listed.
    for (const WindowServerEntry &each : *list)
        if (each.windowNumber == first.windows[0] || each.windowNumber == second.windows[0])
            order.append(*each.windowNumber);
    EXPECT_EQ(order, (QList<quint32> { second.windows[0], first.windows[0] })) << "the newest (active) first";

    // The title holds non-ASCII text in several scripts so that its UTF-8 round trip is checked
    // along with ownership and layer.
    const auto greeter = entry(second.windows[0]);
    EXPECT_EQ(greeter->name, QStringLiteral("Merhaba dünya — 你好"));
    // The expected pid is the one QProcess spawned, not anything the client itself reported.
    EXPECT_EQ(greeter->ownerPID, second.pid) << "the server knows the client's process";
    EXPECT_EQ(greeter->ownerName, QStringLiteral("Greeter"));
    EXPECT_EQ(greeter->layer, 0);
    EXPECT_EQ(greeter->isOnScreen, true);
    const auto firstEntry = entry(first.windows[0]);
    // The frame includes the decorations openbox draws around the 300 x 200 client.
    EXPECT_GT(firstEntry->bounds->width(), 300);
    EXPECT_GT(firstEntry->bounds->height(), 200);
    // The upper bound keeps the decorations to less than 40 pixels, so a frame measured around the
    // wrong window fails.
    EXPECT_LT(firstEntry->bounds->width(), 340);

    bool sawPanel = false;
    // Any entry on layer 20 counts; which window owns it is not checked.
    for (const WindowServerEntry &each : *list)
        sawPanel = sawPanel || each.layer == 20;
    EXPECT_TRUE(sawPanel) << "the taskbar is listed on its own layer";
}

TEST_F(X11DesktopTest, HostileTitlesArriveRepairedAndBounded)
{
    // Each case pairs client arguments with a predicate on the title that reaches the window list.
    struct Case
    {
        const char *name;
        QStringList arguments;
        std::function<bool(const QString &)> check;
    };
    const Case cases[] = {
        { "invalid UTF-8", { QStringLiteral("--title-hex"), QStringLiteral("61ff62c3") },
            [](const QString &t) {
                return t.startsWith(QLatin1Char('a')) && t.contains(QChar(QChar::ReplacementCharacter))
                    && t.contains(QLatin1Char('b'));
            } },
        { "a megabyte title", { QStringLiteral("--title-bytes"), QStringLiteral("1048576") },
            [](const QString &t) { return t.size() > 1000 && t.size() <= 4096; } },
        { "empty", { QStringLiteral("--title"), QString() }, [](const QString &t) { return t.isEmpty(); } },
        { "only a Latin-1 WM_NAME",
            { QStringLiteral("--title-hex"), QStringLiteral("636166e9"), QStringLiteral("--no-net-name") },
            [](const QString &t) { return t == QStringLiteral("caf\u00e9"); } },
    };
    for (const Case &c : cases) {
        Client &client = launch(c.arguments);
        const auto listed = entry(client.windows[0]);
        ASSERT_TRUE(listed) << c.name;
        // A missing name turns into a non-empty placeholder, so only the empty case tells an empty
        // title from an absent one.
        EXPECT_TRUE(c.check(listed->name.value_or(QStringLiteral("<none>"))))
            << c.name << ": " << listed->name->left(40).toStdString();
    }
}

TEST_F(X11DesktopTest, AClaimedProcessIdIsNotBelievedOverTheServer)
{
    // Process 1 belongs to another user (or is the container's init): the claim is ignored.
    Client &client = launch({ QStringLiteral("--pid"), QStringLiteral("1") });
    // The owner pid is the one the server reports for the client connection, not the one the
    // client claims.
    EXPECT_EQ(entry(client.windows[0])->ownerPID, client.pid);
    // Nothing about process 1 may be listed just because a window named it.
    EXPECT_FALSE(desktop->workspace().runningApplication(1).has_value());
}

TEST_F(X11DesktopTest, AbsurdIconsAreRefusedAndSaneOnesKept)
{
    Client &zero = launch(
        { QStringLiteral("--icon"), QStringLiteral("0x0"), QStringLiteral("--class"), QStringLiteral("Zero") });
    Client &huge = launch(
        { QStringLiteral("--icon"), QStringLiteral("65535x65535"), QStringLiteral("--class"), QStringLiteral("Huge") });
    Client &tiny = launch(
        { QStringLiteral("--icon"), QStringLiteral("2x2"), QStringLiteral("--class"), QStringLiteral("Tiny") });
    // Waiting until the well-formed 2 x 2 icon is read makes sure icons have been fetched before
    // the absurd ones are judged.
    ASSERT_TRUE(settle([&] { return desktop->workspace().runningApplication(tiny.pid)->icon.size() == QSize(2, 2); }));
    // openbox replaces an icon it cannot use with its own 48 x 48 one; whichever we saw last, it is
    // never the size the header claimed.
    for (const Client *client : { &zero, &huge }) {
        const QImage icon = desktop->workspace().runningApplication(client->pid)->icon;
        // A null icon, or one no larger than 512 in either direction, passes; the sizes the
        // headers claimed never would.
        EXPECT_TRUE(icon.isNull() || (icon.width() <= 512 && icon.height() <= 512)) << icon.width();
    }
}

TEST_F(X11DesktopTest, WorkspaceNamesApplicationsAndFollowsTheActiveOne)
{
    Client &a = launch({ QStringLiteral("--class"), QStringLiteral("Alpha") });
    Client &b = launch({ QStringLiteral("--class"), QStringLiteral("Beta") });
    Workspace &workspace = desktop->workspace();
    const auto alpha = workspace.runningApplication(a.pid);
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->localizedName, QStringLiteral("Alpha"));
    // The identifier is the lowercased window class.
    EXPECT_EQ(alpha->bundleIdentifier, QStringLiteral("alpha"));
    EXPECT_EQ(alpha->activationPolicy, RunningApplication::ActivationPolicy::regular);
    EXPECT_EQ(workspace.ownProcessIdentifier(), qint32(::getpid()));
    // The test process has no window of its own, yet the workspace still reports it.
    EXPECT_TRUE(workspace.runningApplication(qint32(::getpid()))) << "this process is always listed";

    QList<qint32> activated;
    // The subscription is held in a local for the rest of the test so the callback can record
    // activations while the steps below run.
    Subscription subscription
        = workspace.observeApplicationActivated([&](const RunningApplication &app) { activated.append(app.pid); });
    // The newest client must be frontmost first, so the activation of the other one below is a
    // real change.
    ASSERT_TRUE(
        settle([&] { return workspace.frontmostApplication() && workspace.frontmostApplication()->pid == b.pid; }));
    EXPECT_TRUE(workspace.activate(a.pid));
    ASSERT_TRUE(settle([&] { return activeWindow() == a.windows[0]; }));
    // The callback appends to a plain list without locking, so passing also means it ran on the
    // thread that runs settle().
    ASSERT_TRUE(settle([&] { return activated.contains(a.pid); })) << "the observer heard of it on the main thread";

    EXPECT_TRUE(workspace.hide(a.pid));
    ASSERT_TRUE(settle([&] { return workspace.runningApplication(a.pid)->isHidden; }));
    // value_or(true) makes a missing visibility value fail, not pass, the hidden check.
    EXPECT_FALSE(entry(a.windows[0])->isOnScreen.value_or(true));
    EXPECT_TRUE(workspace.unhide(a.pid));
    // value_or(false) keeps waiting while visibility is unknown.
    ASSERT_TRUE(settle([&] { return entry(a.windows[0])->isOnScreen.value_or(false); }));
    EXPECT_FALSE(workspace.runningApplication(a.pid)->isHidden);

    EXPECT_TRUE(workspace.terminate(b.pid));
    // clients[1] is b, the second client launched; terminate asks the window manager to close it,
    // and the client exits on its own.
    ASSERT_TRUE(settle([&] { return clients[1]->process->state() == QProcess::NotRunning; }))
        << "the client closed its window when the window manager asked";
    ASSERT_TRUE(settle([&] { return !workspace.runningApplication(b.pid); }));
    // Once the application is gone, terminate and activate both report failure instead of acting
    // on a stale pid.
    EXPECT_FALSE(workspace.terminate(b.pid));
    EXPECT_FALSE(workspace.activate(b.pid));
}

TEST_F(X11DesktopTest, AccessibilityTreeReadsAndControlsWindows)
{
    // With --dialog the client opens two windows, a main one and a dialog, which the fixture lists
    // in that order.
    Client &app = launch({ QStringLiteral("--title"), QStringLiteral("Settings"), QStringLiteral("--dialog") });
    Accessibility &ax = desktop->accessibility();
    const AccessibilityElement application = ax.applicationElement(app.pid);
    // A failed windows attribute yields an empty optional and stops the test at the assertion
    // below.
    const auto windows = ax.copyAttributeValue(application, AccessibilityAttribute::windows).value().elementList();
    ASSERT_TRUE(windows);
    ASSERT_EQ(windows->size(), 2);
    QStringList subroles, titles;
    for (const AccessibilityElement &window : *windows) {
        subroles << *ax.copyAttributeValue(window, AccessibilityAttribute::subrole).value().string();
        titles << *ax.copyAttributeValue(window, AccessibilityAttribute::title).value().string();
        EXPECT_EQ(
            ax.copyAttributeValue(window, AccessibilityAttribute::role).value().string(), QStringLiteral("AXWindow"));
    }
    EXPECT_TRUE(subroles.contains(QStringLiteral("AXDialog")));
    EXPECT_TRUE(subroles.contains(QStringLiteral("AXStandardWindow")));

    // Window elements are built directly from pid and window id, so they can be compared with the
    // window list and used after the window is gone.
    const AccessibilityElement main = X11Accessibility::windowElement(app.pid, app.windows[0]);
    const AccessibilityElement dialog = X11Accessibility::windowElement(app.pid, app.windows[1]);
    const auto position = ax.copyAttributeValue(main, AccessibilityAttribute::position).value().point();
    const auto size = ax.copyAttributeValue(main, AccessibilityAttribute::size).value().size();
    ASSERT_TRUE(position && size);
    // Position and size together must equal the frame the window list reports, so both services
    // share one coordinate space.
    EXPECT_EQ(QRectF(*position, *size), *entry(app.windows[0])->bounds) << "the same frame as the window list";

    // Minimize, then bring it back by making it main.
    EXPECT_EQ(ax.setAttributeValue(main, AccessibilityAttribute::minimized, true), AccessibilityStatus::success);
    ASSERT_TRUE(settle(
        [&] { return ax.copyAttributeValue(main, AccessibilityAttribute::minimized).value().boolean() == true; }));
    // A minimized window is off screen in the window list as well.
    EXPECT_FALSE(*entry(app.windows[0])->isOnScreen);
    EXPECT_EQ(ax.setAttributeValue(main, AccessibilityAttribute::main, true), AccessibilityStatus::success);
    ASSERT_TRUE(settle([&] { return activeWindow() == app.windows[0]; }));
    // Making the window main both activates it and takes it out of the minimized state.
    EXPECT_EQ(ax.copyAttributeValue(main, AccessibilityAttribute::minimized).value().boolean(), false);

    // The close button closes through the window manager.
    const auto closeButton = ax.copyAttributeValue(dialog, AccessibilityAttribute::closeButton).value().element();
    ASSERT_TRUE(closeButton);
    EXPECT_EQ(ax.performAction(*closeButton, AccessibilityAction::press), AccessibilityStatus::success);
    // The dialog counts as closed once its entry leaves the window list.
    ASSERT_TRUE(settle([&] { return !entry(app.windows[1]); }));
    EXPECT_EQ(
        ax.copyAttributeValue(dialog, AccessibilityAttribute::title).status(), AccessibilityStatus::invalidElement)
        << "the element of a closed window is invalid";
    // A button whose window is gone reports invalidElement when pressed, not success.
    EXPECT_EQ(ax.performAction(*closeButton, AccessibilityAction::press), AccessibilityStatus::invalidElement);
    // An application element for a pid with no process is invalid too.
    EXPECT_EQ(ax.copyAttributeValue(ax.applicationElement(999999), AccessibilityAttribute::windows).status(),
        AccessibilityStatus::invalidElement);
}

TEST_F(X11DesktopTest, AWindowThatIgnoresCloseStaysListed)
{
    Client &stubborn = launch({ QStringLiteral("--ignore-close"), QStringLiteral("--title"), QStringLiteral("Stays") });
    Accessibility &ax = desktop->accessibility();
    const auto closeButton = ax.copyAttributeValue(X11Accessibility::windowElement(stubborn.pid, stubborn.windows[0]),
                                   AccessibilityAttribute::closeButton)
                                 .value()
                                 .element();
    // The press reports success because the close request was sent, whether or not the client
    // obeys it.
    EXPECT_EQ(ax.performAction(*closeButton, AccessibilityAction::press), AccessibilityStatus::success);
    // Give the window manager a full round: the client got WM_DELETE_WINDOW and ignored it.
    desktop->session().sync();
    desktop->session().sync();
    // The window stays listed and its process keeps running, since ignoring the request is
    // allowed.
    EXPECT_TRUE(entry(stubborn.windows[0]));
    EXPECT_EQ(stubborn.process->state(), QProcess::Running);
}

TEST_F(X11DesktopTest, ScreensAreTheTwoMonitorsWithThePanelLeftOut)
{
    const QList<DisplayScreen> screens = desktop->displays().screens();
    ASSERT_EQ(screens.size(), 2);
    EXPECT_EQ(screens[0].frame.topLeft(), QPointF(0, 0)) << "the primary first, at the origin";
    // QRectF::right() is x plus width, so this holds only when the second screen starts where the
    // first ends.
    EXPECT_EQ(screens[1].frame.left(), screens[0].frame.right());
    EXPECT_EQ(screens[0].frame.height(), screens[1].frame.height());
    // tint2 reserves its 40-pixel band at the bottom (y up: the visible frame starts above it).
    ASSERT_TRUE(
        settle([&] { return desktop->displays().screens()[0].visibleFrame.bottom() == screens[0].frame.bottom(); }));
    ASSERT_TRUE(settle([&] { return desktop->displays().screens()[0].visibleFrame.top() >= 40; }));

    // The pointer is warped on the fixture's separate connection, the one that sends input.
    xcb_connection_t *conn = input;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    // Root y of height minus 100 is 100 pixels above the bottom edge; both screens share one
    // height, so this is expected to read as y 100 from the primary's bottom.
    xcb_warp_pointer(conn, XCB_NONE, screen->root, 0, 0, 0, 0, 100, int16_t(screen->height_in_pixels - 100));
    // The round trip ensures the warp has been processed before the position is read.
    xcb_aux_sync();
    EXPECT_EQ(desktop->displays().pointerLocation(), QPointF(100, 100));
}
