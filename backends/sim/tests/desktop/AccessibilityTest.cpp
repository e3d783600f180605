/*
 * Checks the simulated accessibility tree against the fixture desktop W, and each test builds its
 * own. Requests go through the Accessibility interface, while the desktop is changed directly to
 * set up cases or staged faults, and results are read back from both sides. Latency and time-outs
 * run in virtual time, recorded per thread and in the request log. The Dock cases tie hit-testing
 * to the item frames the desktop reports.
 */
#include "platform/Accessibility.h"

#include "SimTestWorld.h"
#include "platform/AccessibilityNames.h"

#include <gtest/gtest.h>

using namespace swivra;

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using W = SimTestWorld;
using Status = AccessibilityStatus;

namespace {

// Unwraps the windows attribute with value() and falls back to an empty list when the value is not
// an element list, so here that case looks the same as no windows.
QList<AccessibilityElement> windowsOf(Accessibility &ax, qint32 pid)
{
    return ax.copyAttributeValue(ax.applicationElement(pid), AccessibilityAttribute::windows)
        .value()
        .elementList()
        .value_or(QList<AccessibilityElement> {});
}

// Gives nothing when the value is not a string, so a wrong type fails the comparison with the
// expected string.
std::optional<QString> stringOf(Accessibility &ax, const AccessibilityElement &element, QLatin1StringView name)
{
    return ax.copyAttributeValue(element, name).value().string();
}

TEST(SimAccessibilityTree, ListsAnApplicationsWindowsFrontToBackWithTheirAttributes)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    const QList<AccessibilityElement> mail = windowsOf(ax, W::mailPID);
    ASSERT_EQ(mail.size(), 2);
    EXPECT_EQ(stringOf(ax, mail[0], AccessibilityAttribute::role), QStringLiteral("AXWindow"));
    EXPECT_EQ(stringOf(ax, mail[0], AccessibilityAttribute::subrole), QStringLiteral("AXStandardWindow"));
    EXPECT_EQ(stringOf(ax, mail[0], AccessibilityAttribute::title), QStringLiteral("Inbox"));
    // Mail's windows are listed front to back with the minimized one second, so minimized windows
    // stay in the list.
    EXPECT_EQ(ax.copyAttributeValue(mail[0], AccessibilityAttribute::minimized).value().boolean(), false);
    EXPECT_EQ(ax.copyAttributeValue(mail[1], AccessibilityAttribute::minimized).value().boolean(), true);
    EXPECT_EQ(ax.copyAttributeValue(mail[0], AccessibilityAttribute::position).value().point(), QPointF(200, 120));
    EXPECT_EQ(ax.copyAttributeValue(mail[0], AccessibilityAttribute::size).value().size(), QSizeF(800, 600));
    // A known attribute the window lacks answers noValue, while an unknown name answers
    // unsupported.
    EXPECT_EQ(ax.copyAttributeValue(mail[0], AccessibilityAttribute::closeButton).status(), Status::noValue);
    EXPECT_EQ(ax.copyAttributeValue(mail[0], AccessibilityAttribute::parent).value().element(),
        ax.applicationElement(W::mailPID));
    EXPECT_EQ(ax.copyAttributeValue(mail[0], QStringLiteral("AXNoSuchThing")).status(), Status::unsupported);

    const QList<AccessibilityElement> browser = windowsOf(ax, W::browserPID);
    ASSERT_EQ(browser.size(), 1);
    EXPECT_EQ(stringOf(ax, browser[0], AccessibilityAttribute::title), QStringLiteral("Über uns — Café"));
    // The close button is itself an element, and its parent is its window.
    const auto close = ax.copyAttributeValue(browser[0], AccessibilityAttribute::closeButton).value().element();
    ASSERT_TRUE(close);
    EXPECT_EQ(stringOf(ax, *close, AccessibilityAttribute::subrole), QStringLiteral("AXCloseButton"));
    EXPECT_EQ(ax.copyAttributeValue(*close, AccessibilityAttribute::parent).value().element(), browser[0]);

    // value(0) yields a default element if the agent had no windows, and that element would then
    // fail the subrole check.
    EXPECT_EQ(stringOf(ax, windowsOf(ax, W::agentPID).value(0), AccessibilityAttribute::subrole),
        QStringLiteral("AXSystemDialog"));
}

TEST(SimAccessibilityTree, LeavesOutWindowsOfOtherSpacesAndUnlistedOnesAndReportsMissingSubroles)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    // A window on another space drops out of the list, and a cleared subrole reads as noValue, not
    // as an empty string.
    w.desktop->updateWindow(W::editorMain, [](SimWindow &window) { window.isOnActiveSpace = false; });
    w.desktop->updateWindow(W::editorSecond, [](SimWindow &window) { window.subrole.clear(); });
    const QList<AccessibilityElement> editor = windowsOf(ax, W::editorPID);
    ASSERT_EQ(editor.size(), 1);
    EXPECT_EQ(ax.copyAttributeValue(editor[0], AccessibilityAttribute::subrole).status(), Status::noValue);

    w.desktop->updateWindow(W::editorSecond, [](SimWindow &window) { window.isListedByAccessibility = false; });
    EXPECT_TRUE(windowsOf(ax, W::editorPID).isEmpty());
    EXPECT_EQ(ax.copyAttributeValue(ax.applicationElement(W::editorPID), AccessibilityAttribute::windows).status(),
        Status::success)
        << "an empty list is still a list";
}

TEST(SimAccessibilityTree, HandlesAreEqualByWhatTheyNameAndKeepTheirOwnTimeouts)
{
    W w;
    W other;
    Accessibility &ax = w.desktop->accessibility();
    const AccessibilityElement first = windowsOf(ax, W::mailPID).value(0);
    const AccessibilityElement again = windowsOf(ax, W::mailPID).value(0);
    // Elements obtained separately compare and hash equal when they name the same window; the same
    // pid and index on another desktop do not.
    EXPECT_EQ(first, again);
    EXPECT_EQ(qHash(first), qHash(again));
    EXPECT_NE(first, windowsOf(ax, W::mailPID).value(1));
    EXPECT_NE(first, windowsOf(other.desktop->accessibility(), W::mailPID).value(0));

    w.desktop->updateApplication(W::mailPID, [](SimApplication &app) { app.accessibilityLatency = 100ms; });
    // Mail now answers after 100 ms, so 50 ms on this handle times out. The separately obtained
    // handle waits under the default, 6000 ms in the latency cases below, and gets its answer.
    ASSERT_EQ(ax.setMessagingTimeout(first, 50ms), Status::success);
    const AccessibilityElement copy = first;
    EXPECT_EQ(ax.copyAttributeValue(copy, AccessibilityAttribute::title).status(), Status::cannotComplete)
        << "a copy shares the handle's time-out";
    EXPECT_EQ(ax.copyAttributeValue(again, AccessibilityAttribute::title).status(), Status::success)
        << "a handle obtained separately keeps its own (the default)";
    // A default-constructed element is invalid for writes as well as reads.
    EXPECT_EQ(ax.setMessagingTimeout(AccessibilityElement(), 50ms), Status::invalidElement);
}

TEST(SimAccessibilityTree, ChangesReachTheWorld)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    const QList<AccessibilityElement> mail = windowsOf(ax, W::mailPID);

    // Writing minimized moves the window on or off screen in the world, but only a boolean is
    // accepted.
    EXPECT_EQ(ax.setAttributeValue(mail[1], AccessibilityAttribute::minimized, false), Status::success);
    EXPECT_TRUE(w.desktop->isWindowOnScreen(W::mailMinimized));
    EXPECT_EQ(ax.setAttributeValue(mail[0], AccessibilityAttribute::minimized, true), Status::success);
    EXPECT_FALSE(w.desktop->isWindowOnScreen(W::mailMain));
    EXPECT_EQ(ax.setAttributeValue(mail[0], AccessibilityAttribute::minimized, 1), Status::unsupported)
        << "a number is not a boolean";

    const QList<AccessibilityElement> editor = windowsOf(ax, W::editorPID);
    // Raising editorMain puts it directly in front of editorSecond and makes it main again, even
    // after editorSecond was set main.
    EXPECT_EQ(ax.setAttributeValue(editor[1], AccessibilityAttribute::main, true), Status::success);
    EXPECT_EQ(ax.performAction(editor[0], AccessibilityAction::raise), Status::success);
    EXPECT_EQ(
        w.desktop->stackingOrder().indexOf(W::editorMain) + 1, w.desktop->stackingOrder().indexOf(W::editorSecond));
    EXPECT_EQ(ax.copyAttributeValue(editor[0], AccessibilityAttribute::main).value().boolean(), true);
    // press is an action of buttons, not of windows.
    EXPECT_EQ(ax.performAction(editor[0], AccessibilityAction::press), Status::unsupported);

    const auto close = ax.copyAttributeValue(editor[1], AccessibilityAttribute::closeButton).value().element();
    // The press closes the window, after which both the window's element and its close button are
    // invalid.
    EXPECT_EQ(ax.performAction(*close, AccessibilityAction::press), Status::success);
    EXPECT_FALSE(w.desktop->window(W::editorSecond));
    EXPECT_EQ(ax.copyAttributeValue(editor[1], AccessibilityAttribute::title).status(), Status::invalidElement);
    EXPECT_EQ(ax.performAction(*close, AccessibilityAction::press), Status::invalidElement);

    // A position written through the tree becomes the top-left corner of the window's frame
    // unchanged.
    EXPECT_EQ(ax.setAttributeValue(editor[0], AccessibilityAttribute::position, QPointF(10, 20)), Status::success);
    EXPECT_EQ(w.desktop->window(W::editorMain)->frame.topLeft(), QPointF(10, 20));

    // Setting AXFrontmost on an application element activates that application.
    EXPECT_EQ(ax.setAttributeValue(ax.applicationElement(W::browserPID), QStringLiteral("AXFrontmost"), true),
        Status::success);
    EXPECT_EQ(w.desktop->frontmostPID(), W::browserPID);
}

TEST(SimAccessibilityTree, StagedFaultsAnswerInsteadOfTheWorld)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    // Overrides answer raw values of any type in place of the world's, and failures replace the
    // status of a read or a write.
    w.desktop->updateWindow(W::mailMain, [](SimWindow &window) {
        window.accessibilityStaging.overrides.insert(AccessibilityAttribute::title, 42);
        window.accessibilityStaging.overrides.insert(AccessibilityAttribute::position, QStringLiteral("10,20"));
        window.accessibilityStaging.overrides.insert(AccessibilityAttribute::minimized, 1);
        window.accessibilityStaging.failures.insert(AccessibilityAttribute::size, Status::cannotComplete);
        window.accessibilityStaging.failures.insert(AccessibilityAttribute::main, Status::failure);
        window.canMinimize = false;
    });
    w.desktop->updateApplication(W::browserPID, [](SimApplication &app) {
        app.accessibilityStaging.overrides.insert(AccessibilityAttribute::windows, QStringLiteral("not a list"));
    });

    const AccessibilityElement inbox = windowsOf(ax, W::mailPID).value(0);
    // A number where the title belongs is returned as a number, and the string staged for position
    // is not a point.
    EXPECT_EQ(ax.copyAttributeValue(inbox, AccessibilityAttribute::title).value().number(), 42);
    EXPECT_FALSE(ax.copyAttributeValue(inbox, AccessibilityAttribute::position).value().point());
    EXPECT_EQ(ax.copyAttributeValue(inbox, AccessibilityAttribute::minimized).value().number(), 1);
    EXPECT_EQ(ax.copyAttributeValue(inbox, AccessibilityAttribute::size).status(), Status::cannotComplete);
    EXPECT_EQ(ax.setAttributeValue(inbox, AccessibilityAttribute::main, true), Status::failure);
    // The write is refused and the window stays on screen.
    EXPECT_EQ(ax.setAttributeValue(inbox, AccessibilityAttribute::minimized, true), Status::unsupported);
    EXPECT_TRUE(w.desktop->isWindowOnScreen(W::mailMain));

    const auto list = ax.copyAttributeValue(ax.applicationElement(W::browserPID), AccessibilityAttribute::windows);
    // The overridden windows attribute still succeeds as a reply; only its value is not an element
    // list.
    EXPECT_TRUE(list.succeeded());
    EXPECT_FALSE(list.value().elementList());
}

TEST(SimAccessibilityTree, ElementsOfGoneWindowsApplicationsOrOtherDesktopsAreInvalid)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    const AccessibilityElement inbox = windowsOf(ax, W::mailPID).value(0);
    const AccessibilityElement mailApp = ax.applicationElement(W::mailPID);
    // Killing the application invalidates both its window elements and its application element.
    w.desktop->killApplication(W::mailPID);
    EXPECT_EQ(ax.copyAttributeValue(inbox, AccessibilityAttribute::title).status(), Status::invalidElement);
    EXPECT_EQ(ax.copyAttributeValue(mailApp, AccessibilityAttribute::windows).status(), Status::invalidElement);
    EXPECT_EQ(
        ax.copyAttributeValue(AccessibilityElement(), AccessibilityAttribute::title).status(), Status::invalidElement);

    W other;
    const AccessibilityElement foreign = other.desktop->accessibility().applicationElement(W::editorPID);
    // An element made by another desktop is invalid here, even though the same pid exists in this
    // one.
    EXPECT_EQ(ax.copyAttributeValue(foreign, AccessibilityAttribute::windows).status(), Status::invalidElement);
}

TEST(SimAccessibilityTree, WithoutThePermissionEveryRequestFails)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    const AccessibilityElement editor = ax.applicationElement(W::editorPID);
    // Without the permission, reads, actions and hit-tests all fail with failure, and granting it
    // again revives elements obtained before.
    w.desktop->setAccessibilityGranted(false);
    EXPECT_EQ(ax.copyAttributeValue(editor, AccessibilityAttribute::windows).status(), Status::failure);
    EXPECT_EQ(ax.performAction(editor, AccessibilityAction::raise), Status::failure);
    EXPECT_EQ(ax.elementAtPosition(ax.applicationElement(W::dockPID), QPointF(600, 870)).status(), Status::failure);
    w.desktop->setAccessibilityGranted(true);
    EXPECT_EQ(ax.copyAttributeValue(editor, AccessibilityAttribute::windows).status(), Status::success);
}

TEST(SimAccessibilityTree, AHookMayCloseTheWindowBeingRead)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    const QList<AccessibilityElement> editor = windowsOf(ax, W::editorPID);
    QList<SimAccessibilityRequest> seen;
    // The hook sees each request before it is answered. Removing the window from inside it turns
    // the read into invalidElement, and the hook runs only once.
    w.desktop->setAccessibilityHook([&](const SimAccessibilityRequest &request) {
        seen << request;
        if (request.name == AccessibilityAttribute::title)
            w.desktop->removeWindow(W::editorSecond);
    });
    EXPECT_EQ(ax.copyAttributeValue(editor[1], AccessibilityAttribute::title).status(), Status::invalidElement);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].pid, W::editorPID);
    EXPECT_EQ(seen[0].kind, SimAccessibilityRequest::Kind::copyAttribute);
}

TEST(SimAccessibilityTree, TheRequestLogStaysBoundedAndKeepsTheLatest)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    const AccessibilityElement editor = ax.applicationElement(W::editorPID);
    // recordLimit + 1 requests in all. The bounds allow older entries to be dropped in batches,
    // down to half the limit, but the newest must survive.
    for (qsizetype i = 0; i < SimDesktop::recordLimit; ++i)
        ax.copyAttributeValue(editor, AccessibilityAttribute::role);
    ax.copyAttributeValue(editor, AccessibilityAttribute::title);
    const QList<SimAccessibilityRequest> log = w.desktop->accessibilityRequests();
    EXPECT_LE(log.size(), SimDesktop::recordLimit);
    EXPECT_GE(log.size(), SimDesktop::recordLimit / 2);
    EXPECT_EQ(log.last().name, AccessibilityAttribute::title);
}

// ---- Latency and time-outs, in virtual time ----

struct LatencyCase
{
    const char *label;
    // How long the editor takes to answer a request.
    milliseconds latency;
    bool answers;
    // Time-out set on the editor's application element; absent leaves the default in force.
    std::optional<milliseconds> elementTimeout;
    Status expected;
    // Virtual time the request is expected to consume, checked both per thread and in the request
    // log.
    milliseconds waited;
};

class SimAccessibilityLatency : public ::testing::TestWithParam<LatencyCase>
{
};

TEST_P(SimAccessibilityLatency, RequestsWaitTheirLatencyOrTimeOutWithoutSleeping)
{
    const LatencyCase &c = GetParam();
    W w;
    Accessibility &ax = w.desktop->accessibility();
    w.desktop->updateApplication(W::editorPID, [&](SimApplication &app) {
        app.accessibilityLatency = c.latency;
        app.answersAccessibility = c.answers;
    });
    const AccessibilityElement editor = ax.applicationElement(W::editorPID);
    if (c.elementTimeout)
        ax.setMessagingTimeout(editor, *c.elementTimeout);
    // Resets the per-thread virtual time so only this request's wait is measured.
    w.desktop->resetAccessibilityTime();

    EXPECT_EQ(ax.copyAttributeValue(editor, AccessibilityAttribute::windows).status(), c.expected);
    EXPECT_EQ(w.desktop->accessibilityTimeOnThisThread(), c.waited);
    const SimAccessibilityRequest last = w.desktop->accessibilityRequests().last();
    EXPECT_EQ(last.waited, c.waited);
    EXPECT_EQ(last.status, c.expected);
    EXPECT_EQ(w.clock.uptime(), 1000ms) << "the scheduler's clock does not move";
}

// A request waits its latency when that fits the time-out, and waits the time-out itself otherwise
// or when the application never answers. A latency equal to the time-out still succeeds. With no
// element time-out, 6000 ms applies, so 400 ms answers.
INSTANTIATE_TEST_SUITE_P(Cases, SimAccessibilityLatency,
    ::testing::Values(LatencyCase { "prompt", 0ms, true, 160ms, Status::success, 0ms },
        LatencyCase { "slowWithinTheTimeout", 150ms, true, 160ms, Status::success, 150ms },
        LatencyCase { "exactlyTheTimeout", 160ms, true, 160ms, Status::success, 160ms },
        LatencyCase { "slowerThanTheTimeout", 400ms, true, 160ms, Status::cannotComplete, 160ms },
        LatencyCase { "neverAnswers", 0ms, false, 160ms, Status::cannotComplete, 160ms },
        LatencyCase { "neverAnswersUnderTheDefault", 0ms, false, std::nullopt, Status::cannotComplete, 6000ms },
        LatencyCase { "slowUnderTheDefault", 400ms, true, std::nullopt, Status::success, 400ms }),
    byLabel);

TEST(SimAccessibilityLatency, TheSystemWideTimeoutIsTheDefaultOfEveryElement)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    w.desktop->updateApplication(W::mailPID, [](SimApplication &app) { app.answersAccessibility = false; });
    // The system-wide element's time-out becomes the default every element falls back to.
    ax.setMessagingTimeout(ax.systemWideElement(), 1000ms);
    EXPECT_EQ(ax.copyAttributeValue(ax.applicationElement(W::mailPID), AccessibilityAttribute::windows).status(),
        Status::cannotComplete);
    EXPECT_EQ(w.desktop->accessibilityTimeOnThisThread(), 1000ms);
    // Zero restores the 6000 ms default; the thread's time was not reset, so the total is 1000 +
    // 6000 = 7000 ms.
    ax.setMessagingTimeout(ax.systemWideElement(), 0ms);
    ax.copyAttributeValue(ax.applicationElement(W::mailPID), AccessibilityAttribute::windows);
    EXPECT_EQ(w.desktop->accessibilityTimeOnThisThread(), 7000ms);
}

// ---- The Dock ----

AccessibilityReply elementAtItem(SimDesktop &desktop, int index, QPointF offset = {})
{
    // Hit-tests the Dock's application element at the centre of item index's accessibility frame,
    // moved by offset; the frame is dereferenced, so the index must exist.
    Accessibility &ax = desktop.accessibility();
    const QRectF frame = *desktop.dockItemAccessibilityFrame(index);
    return ax.elementAtPosition(ax.applicationElement(W::dockPID), frame.center() + offset);
}

TEST(SimDockTree, ItemsUnderThePointerCarryTheirSubroleTitleUrlAndFrame)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    const auto editorItem = elementAtItem(*w.desktop, 0).value().element();
    ASSERT_TRUE(editorItem);
    // Item 0 of the fixture Dock is Editor, with its bundle URL, and its accessibility frame
    // serves as position and size.
    EXPECT_EQ(stringOf(ax, *editorItem, AccessibilityAttribute::subrole), QStringLiteral("AXApplicationDockItem"));
    EXPECT_EQ(stringOf(ax, *editorItem, AccessibilityAttribute::title), QStringLiteral("Editor"));
    EXPECT_EQ(ax.copyAttributeValue(*editorItem, AccessibilityAttribute::url).value().url(),
        QUrl::fromLocalFile(QStringLiteral("/Applications/Editor.app")));
    const QRectF frame = *w.desktop->dockItemAccessibilityFrame(0);
    EXPECT_EQ(ax.copyAttributeValue(*editorItem, AccessibilityAttribute::position).value().point(), frame.topLeft());
    EXPECT_EQ(ax.copyAttributeValue(*editorItem, AccessibilityAttribute::size).value().size(), QSizeF(48, 48));
    // Accessibility frames are in the top-left space, so a bottom Dock's items end dockMargin
    // above the 900-point screen's bottom, at 896.
    EXPECT_EQ(frame.bottom(), 900 - SimWorld::dockMargin) << "along the bottom edge";

    const auto music = elementAtItem(*w.desktop, 3).value().element();
    EXPECT_EQ(stringOf(ax, *music, AccessibilityAttribute::title), QStringLiteral("Music"));
    // An application that is not running still has an item, which reports AXIsApplicationRunning
    // as false.
    EXPECT_EQ(ax.copyAttributeValue(*music, QStringLiteral("AXIsApplicationRunning")).value().boolean(), false);

    const auto separator = elementAtItem(*w.desktop, 4).value().element();
    EXPECT_EQ(stringOf(ax, *separator, AccessibilityAttribute::subrole), QStringLiteral("AXSeparatorDockItem"));
    // Separators are a quarter tile wide: 48 / 4 = 12.
    EXPECT_EQ(w.desktop->dockItemAccessibilityFrame(4)->width(), 12);

    const QPointF above = w.desktop->dockItemAccessibilityFrame(0)->center() - QPointF(0, 200);
    // 200 points above the item lies outside the strip, so the hit-test finds nothing.
    EXPECT_EQ(ax.elementAtPosition(ax.applicationElement(W::dockPID), above).status(), Status::noValue);
}

TEST(SimDockTree, ABadgeIsTheDeepestElementAndItsParentIsTheItem)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    const QRectF mailFrame = *w.desktop->dockItemAccessibilityFrame(2);
    // A point just inside the mail item's top-right corner lands on its badge rather than on the
    // item.
    const auto badge = ax.elementAtPosition(ax.applicationElement(W::dockPID), mailFrame.topRight() + QPointF(-2, 2))
                           .value()
                           .element();
    ASSERT_TRUE(badge);
    // The badge has no subrole at all, so the read is unsupported rather than noValue.
    EXPECT_EQ(ax.copyAttributeValue(*badge, AccessibilityAttribute::subrole).status(), Status::unsupported);
    const auto item = ax.copyAttributeValue(*badge, AccessibilityAttribute::parent).value().element();
    ASSERT_TRUE(item);
    EXPECT_EQ(stringOf(ax, *item, AccessibilityAttribute::title), QStringLiteral("Mail"));
    // The badge's parent is the same element that a hit-test elsewhere on the item returns.
    EXPECT_EQ(*item, *elementAtItem(*w.desktop, 2, QPointF(-10, 10)).value().element());
}

TEST(SimDockTree, UrlsAsStringsUnreadableFramesAndResizing)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    SimDock dock = *w.desktop->dock();
    // The changed copy only takes effect through setDock.
    dock.items[0].urlAsString = true;
    dock.items[1].accessibilityStaging.failures.insert(AccessibilityAttribute::position, Status::cannotComplete);
    w.desktop->setDock(dock);

    // With urlAsString, the item's url reads as a string holding the file URL instead of a URL
    // value.
    EXPECT_EQ(ax.copyAttributeValue(*elementAtItem(*w.desktop, 0).value().element(), AccessibilityAttribute::url)
                  .value()
                  .string(),
        QStringLiteral("file:///Applications/Editor.app"));
    EXPECT_FALSE(
        ax.copyAttributeValue(*elementAtItem(*w.desktop, 1).value().element(), AccessibilityAttribute::position)
            .succeeded());

    // An element taken before resizing reports the new 64-point size, so item elements are not
    // tied to the frame they were hit at.
    const auto before = elementAtItem(*w.desktop, 0).value().element();
    w.desktop->setDockTileSize(64);
    EXPECT_EQ(ax.copyAttributeValue(*before, AccessibilityAttribute::size).value().size(), QSizeF(64, 64));
    // Resizing also moves the primary screen's visible frame, which now starts 64 + 2 × 4 = 72
    // above the bottom.
    EXPECT_EQ(w.desktop->screens().first().visibleFrame.y(), 64 + 2 * SimWorld::dockMargin);
}

struct EdgeCase
{
    const char *label;
    SimDock::Edge edge;
    // Which side of the primary screen (1440 × 900) the first item touches, bottom-left space.
    std::function<bool(const QRectF &)> placed;
};

class SimDockEdges : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(SimDockEdges, ItemsLineUpAlongTheChosenEdge)
{
    const EdgeCase &c = GetParam();
    W w;
    SimDock dock = *w.desktop->dock();
    dock.edge = c.edge;
    w.desktop->setDock(dock);
    // dockItemFrame is in the bottom-left space, where a bottom Dock's item has y equal to
    // dockMargin and a right Dock's item ends dockMargin short of 1440.
    const QRectF first = *w.desktop->dockItemFrame(0);
    const QRectF second = *w.desktop->dockItemFrame(1);
    EXPECT_TRUE(c.placed(first)) << first.x() << "," << first.y();
    EXPECT_FALSE(first.intersects(second));
    // The tree answers with the same item at the same place.
    const auto hit = elementAtItem(*w.desktop, 1).value().element();
    EXPECT_EQ(stringOf(w.desktop->accessibility(), *hit, AccessibilityAttribute::title), QStringLiteral("Browser"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SimDockEdges,
    ::testing::Values(
        EdgeCase { "bottom", SimDock::Edge::bottom, [](const QRectF &r) { return r.y() == SimWorld::dockMargin; } },
        EdgeCase { "left", SimDock::Edge::left, [](const QRectF &r) { return r.x() == SimWorld::dockMargin; } },
        EdgeCase {
            "right", SimDock::Edge::right, [](const QRectF &r) { return r.right() == 1440 - SimWorld::dockMargin; } }),
    byLabel);

TEST(SimDockTree, AHungDockTimesOutAfterItsElementTimeout)
{
    W w;
    Accessibility &ax = w.desktop->accessibility();
    w.desktop->updateApplication(W::dockPID, [](SimApplication &app) { app.answersAccessibility = false; });
    const AccessibilityElement dock = ax.applicationElement(W::dockPID);
    // The element's own 120 ms replaces the default wait for the hit-test too.
    ax.setMessagingTimeout(dock, 120ms);
    EXPECT_EQ(ax.elementAtPosition(dock, w.desktop->dockItemAccessibilityFrame(0)->center()).status(),
        Status::cannotComplete);
    EXPECT_EQ(w.desktop->accessibilityTimeOnThisThread(), 120ms);
}

TEST(SimDockTree, TheDockProcessIsListedAndItsStripWindowSitsOnLayerTwenty)
{
    W w;
    const auto dock = w.desktop->workspace().runningApplication(W::dockPID);
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->bundleIdentifier, QStringLiteral("com.apple.dock"));
    // The Dock's strip window is expected first in the desktop's window list, on layer 20 and
    // covering its items.
    const SimWindow strip = w.desktop->windows().first();
    EXPECT_EQ(strip.ownerPID, W::dockPID);
    EXPECT_EQ(strip.layer, 20);
    EXPECT_TRUE(strip.frame.contains(*w.desktop->dockItemAccessibilityFrame(0)));
    // The strip is not offered as an accessibility window of the Dock.
    EXPECT_TRUE(windowsOf(w.desktop->accessibility(), W::dockPID).isEmpty());
}

} // namespace
