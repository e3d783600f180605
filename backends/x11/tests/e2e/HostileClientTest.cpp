#include "X11DesktopFixture.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/Workspace.h"

#include <QElapsedTimer>
#include <csignal>

TEST_F(X11DesktopTest, HundredsOfWindowsOfOneClientAreListed)
{
    // (The window manager and the taskbar of the virtual desktop need minutes to manage a thousand
    // windows on a shared machine; the benchmark lists hundreds more.)
    Client &many = launch({ QStringLiteral("--windows"), QStringLiteral("300"), QStringLiteral("--size"),
        QStringLiteral("80x60"), QStringLiteral("--skip-taskbar") });
    ASSERT_EQ(many.windows.size(), 300);
    const auto list = desktop->windowServer().copyWindowList(WindowServer::ListOption::allWindows);
    ASSERT_TRUE(list);
    EXPECT_GE(list->size(), 300);
    EXPECT_EQ(
        desktop->accessibility()
            .copyAttributeValue(desktop->accessibility().applicationElement(many.pid), AccessibilityAttribute::windows)
            .value()
            .elementList()
            ->size(),
        300);
}

TEST_F(X11DesktopTest, AWindowThatFlickersLeavesTheListWorking)
{
    // Maps and unmaps its window 1,000 times as fast as the server takes it.
    Client &flicker = launch(
        { QStringLiteral("--flicker"), QStringLiteral("1000"), QStringLiteral("--title"), QStringLiteral("Flicker") });
    Client &steady = launch({ QStringLiteral("--title"), QStringLiteral("Steady") });
    EXPECT_TRUE(entry(steady.windows[0]));
    EXPECT_TRUE(settle([&] {
        const auto listed = entry(flicker.windows[0]);
        return listed && listed->isOnScreen == true;
    })) << "the last map wins";
}

TEST_F(X11DesktopTest, ClientsDyingWhileTheyAreReadAreSimplyGone)
{
    // Each client makes windows and is killed at once, often while the session still reads them.
    // The server hands a dead client's window ids to the next client, so a window is gone when
    // nothing with its id and its owner is listed.
    QList<std::pair<xcb_window_t, qint32>> gone;
    for (int round = 0; round < 5; ++round) {
        Client &victim = launch({ QStringLiteral("--windows"), QStringLiteral("50"), QStringLiteral("--size"),
            QStringLiteral("80x60"), QStringLiteral("--skip-taskbar") });
        for (xcb_window_t window : victim.windows)
            gone.append({ window, victim.pid });
        ::kill(pid_t(victim.pid), SIGKILL);
    }
    Client &survivor = launch({ QStringLiteral("--title"), QStringLiteral("Survivor") });
    int left = 0;
    ASSERT_TRUE(settle([&] {
        left = 0;
        for (const auto &[window, pid] : gone) {
            const auto listed = entry(window);
            left += listed && listed->ownerPID == pid ? 1 : 0;
        }
        return left == 0;
    })) << left
        << " of " << gone.size() << " still listed";
    EXPECT_EQ(entry(survivor.windows[0])->name, QStringLiteral("Survivor"));
}
