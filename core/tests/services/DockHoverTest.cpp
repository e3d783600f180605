/*
 * Drives DockHoverService over a simulated desktop whose Dock shows three running applications and
 * one installed but not running, and checks which targets it reports and when. moveTo first lets
 * the query throttle elapse and then moves the pointer; the virtual clock is advanced to cross the
 * hover and hide delays, and every onTargetChanged call lands in reports, where an empty optional
 * marks a cleared target. The preview panel exists only as a rectangle consulted through
 * isCursorOverPreviewPanel. The tests pin a 260 ms hover delay with a 60 ms floor, a 210 ms hide
 * delay and the shape of the reported icon frame.
 */
#include "core/services/DockHoverService.h"
#include "core/services/ScreenGeometry.h"
#include "core/tests/services/LabelledCase.h"
#include "core/tests/services/ServiceDesktop.h"
#include "platform/AccessibilityNames.h"

#include <gtest/gtest.h>

using namespace swivra;

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using Kind = SimAccessibilityRequest::Kind;

// Prints a target as name, pid and icon frame, so a failed comparison of reports shows readable
// values.
void PrintTo(const DockHoverTarget &target, std::ostream *os)
{
    *os << target.appName.toStdString() << " pid " << target.pid << " at (" << target.iconFrame.x() << ", "
        << target.iconFrame.y() << ", " << target.iconFrame.width() << " × " << target.iconFrame.height() << ")";
}

namespace {

using LabelledCase::PrintTo;

// Process identifiers of the three running applications and of the Dock; the hung-Dock test makes
// the Dock's process stop answering.
constexpr qint32 editorPID = 501;
constexpr qint32 browserPID = 502;
constexpr qint32 mailPID = 503;
constexpr qint32 dockPID = 510;
// Dock items, in order.
constexpr int editorItem = 0;
constexpr int browserItem = 1;
constexpr int mailItem = 2;
constexpr int musicItem = 3; // installed, not running

// Starts a monitoring service on a desktop with the Dock at the bottom and records each report;
// tests steer it only through the pointer, clicks and the virtual clock.
class DockFixture : public ::testing::Test
{
protected:
    DockFixture()
    {
        desktop().addApplication({ .pid = editorPID,
            .localizedName = QStringLiteral("Editor"),
            .bundleIdentifier = QStringLiteral("com.example.editor") });
        desktop().addApplication({ .pid = browserPID,
            .localizedName = QStringLiteral("Browser"),
            .bundleIdentifier = QStringLiteral("com.example.browser") });
        desktop().addApplication({ .pid = mailPID,
            .localizedName = QStringLiteral("Mail"),
            .bundleIdentifier = QStringLiteral("com.example.mail") });
        desktop().installApplication(
            { .bundleIdentifier = QStringLiteral("com.example.music"), .name = QStringLiteral("Music") });
        // The item order here fixes the item indices above, and the mail item carries a badge.
        desktop().setDock({ .pid = dockPID,
            .items = { { .bundleIdentifier = QStringLiteral("com.example.editor") },
                { .bundleIdentifier = QStringLiteral("com.example.browser") },
                { .bundleIdentifier = QStringLiteral("com.example.mail"), .badge = QStringLiteral("3") },
                { .bundleIdentifier = QStringLiteral("com.example.music") } } });
        // Each change of target, a clear included, appends one entry, so reports.size() counts
        // emissions.
        service.onTargetChanged = [this](std::optional<DockHoverTarget> target) { reports << target; };
        // The check reads the pointer from the desktop, so moving the pointer into panel is all a
        // test needs to hover it; while panel is unset the pointer is never over it.
        service.isCursorOverPreviewPanel
            = [this] { return panel && ScreenGeometry::containsPoint(*panel, desktop().pointerLocation()); };
        // Both callbacks are set before start, so the service has them from its first event on.
        service.start();
    }

    SimDesktop &desktop() { return *world.desktop; }

    // Centre of an item's frame as the simulated Dock lays it out; value() requires the item to
    // exist, so indices must stay within the four items.
    QPointF centreOf(int item) const { return world.desktop->dockItemFrame(item).value().center(); }

    // Moves the pointer and lets the query throttle pass first, as a resting hand does.
    void moveTo(QPointF point)
    {
        // Without this wait, a move that follows another within the throttle would not be queried,
        // and the hover timing in a test would depend on the step before it.
        world.clock.advance(DockHoverService::queryThrottle);
        desktop().movePointer(point);
    }

    int dockQueries() const
    {
        // Counts only element-at-position requests, the service's hit tests of the Dock, and no
        // other accessibility reads.
        int queries = 0;
        for (const SimAccessibilityRequest &request : world.desktop->accessibilityRequests())
            queries += request.kind == Kind::elementAtPosition ? 1 : 0;
        return queries;
    }

    DockHoverTarget targetFor(int item, qint32 pid, const QString &name, const QString &bundle) const
    {
        // The expected report of a hover in the bottom Dock carries the item's own frame
        // unchanged.
        return DockHoverTarget { name, bundle, pid, world.desktop->dockItemFrame(item).value(), DockEdge::bottom };
    }

    // world is declared before service, so it is built first and desktop() has a desktop to hand
    // over; in the other order the service would read world before it is constructed.
    ServiceDesktop world;
    DockHoverService service { desktop(), world.clock };
    QList<std::optional<DockHoverTarget>> reports;
    // Where the preview panel is, bottom-left space; none while hidden.
    std::optional<QRectF> panel;
};

TEST_F(DockFixture, NothingIsAskedAwayFromTheScreenEdges)
{
    desktop().clearAccessibilityRequests();
    // Above the editor icon but at y = 100, beyond the bottom band, and then mid-screen, so
    // neither move reaches the Dock.
    moveTo(QPointF(centreOf(editorItem).x(), 100));
    moveTo(QPointF(720, 450));
    world.clock.advance(1s);
    EXPECT_TRUE(desktop().accessibilityRequests().isEmpty());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(DockFixture, RestingOnAnIconReportsItAfterTheHoverDelay)
{
    moveTo(centreOf(editorItem));
    // The report is due 260 ms after the move: at 259 ms only a pending hover exists, and the last
    // millisecond emits it.
    world.clock.advance(259ms);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(service.hasPendingHover());
    world.clock.advance(1ms);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(
        reports[0], targetFor(editorItem, editorPID, QStringLiteral("Editor"), QStringLiteral("com.example.editor")));
    EXPECT_EQ(service.activeEmittedTarget(), reports[0]);

    // Small movements over the same icon report nothing new.
    moveTo(centreOf(editorItem) + QPointF(3, 2));
    // A move of (3, 2) stays on the same application, which keeps the active target and adds no
    // report.
    world.clock.advance(1s);
    EXPECT_EQ(reports.size(), 1);
}

// The Dock is whatever process the desktop's facts name: with none, or another one, the icons
// under the pointer are never asked for.
TEST_F(DockFixture, ADesktopWithoutThisDockHasNoTarget)
{
    // The fixture's service is stopped so that its own hit tests do not count in dockQueries.
    service.stop();
    for (const std::optional<QString> &dock :
        { std::optional<QString>(), std::optional(QStringLiteral("org.example.panel")) }) {
        SCOPED_TRACE(dock.value_or(QStringLiteral("none")).toStdString());
        // Only the Dock bundle identifier differs from the standard facts: unset in the first
        // round, another bundle in the second.
        DesktopFacts facts = SimDesktop::standardFacts();
        facts.dockBundleIdentifier = dock;
        desktop().setFacts(facts);
        DockHoverService elsewhere { desktop(), world.clock };
        QList<std::optional<DockHoverTarget>> seen;
        elsewhere.onTargetChanged = [&seen](std::optional<DockHoverTarget> target) { seen << target; };
        elsewhere.start();
        desktop().clearAccessibilityRequests();

        // Even a direct hit test over the editor icon yields nothing when the named Dock is not
        // this one.
        EXPECT_EQ(elsewhere.hitTestDockApplication(centreOf(editorItem), desktop().screens().first(), DockEdge::bottom),
            std::nullopt);
        moveTo(centreOf(editorItem));
        world.clock.advance(1s);
        EXPECT_TRUE(seen.isEmpty());
        EXPECT_EQ(dockQueries(), 0);
        // Stopped and moved to mid-screen so the next round starts with the pointer off the Dock.
        elsewhere.stop();
        moveTo(QPointF(720, 450));
    }
}

TEST_F(DockFixture, OnlyTheIconWhereThePointerRestsIsReported)
{
    // Each move comes 100 ms plus the throttle after the last, less than the hover delay, so only
    // the icon where the pointer stops is reported.
    moveTo(centreOf(editorItem));
    world.clock.advance(100ms);
    moveTo(centreOf(browserItem));
    world.clock.advance(100ms);
    moveTo(centreOf(mailItem));
    world.clock.advance(1s);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0]->pid, mailPID);
}

TEST_F(DockFixture, AShortHoverDelayStillWaitsSixtyMilliseconds)
{
    // A delay below the floor is raised to 60 ms: 59 ms after the move there is still nothing.
    service.hoverDelayMs = 20;
    moveTo(centreOf(browserItem));
    world.clock.advance(59ms);
    EXPECT_TRUE(reports.isEmpty());
    world.clock.advance(1ms);
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(DockFixture, ThePanelKeepsTheTargetAndLeavingItClearsItLater)
{
    moveTo(centreOf(editorItem));
    world.clock.advance(260ms);
    ASSERT_EQ(reports.size(), 1);
    // The panel is 400 × 250 points, centred horizontally on the icon and spanning y = 120 to 370,
    // so y = 200 is inside it.
    panel = QRectF(centreOf(editorItem).x() - 200, 120, 400, 250);

    // Up from the icon, through the empty band above the Dock, into the panel.
    moveTo(QPointF(centreOf(editorItem).x(), 95));
    // 100 ms outside both the Dock and the panel, within the hide delay.
    world.clock.advance(100ms);
    moveTo(QPointF(centreOf(editorItem).x(), 200));
    world.clock.advance(1s);
    EXPECT_EQ(reports.size(), 1) << "reaching the panel within the hide delay keeps the target";

    // Out of the panel to the empty desktop.
    moveTo(QPointF(1200, 600));
    // The exit notice starts the hide delay: 209 ms later the target still stands, and at 210 ms
    // one empty report clears it together with the remembered candidate.
    service.notifyPreviewPanelMouseExited();
    world.clock.advance(209ms);
    EXPECT_EQ(reports.size(), 1);
    world.clock.advance(1ms);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1], std::nullopt);
    EXPECT_EQ(service.activeEmittedTarget(), std::nullopt);
    EXPECT_EQ(service.lastCandidateTarget(), std::nullopt);
}

TEST_F(DockFixture, ComingBackToTheSameApplicationsIconKeepsTheTarget)
{
    moveTo(centreOf(editorItem));
    world.clock.advance(260ms);
    // Off the Dock for 100 ms, less than the 210 ms hide delay, then back over the same
    // application: the shown target stays and nothing new is reported.
    moveTo(QPointF(700, 450));
    world.clock.advance(100ms);
    moveTo(centreOf(editorItem));
    world.clock.advance(1s);
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(DockFixture, GoingBackToTheShownIconCancelsTheNextOne)
{
    moveTo(centreOf(editorItem));
    world.clock.advance(260ms);
    // The browser's hover delay starts here, but the pointer returns to the shown editor icon
    // after 100 ms, which cancels it.
    moveTo(centreOf(browserItem));
    world.clock.advance(100ms);
    moveTo(centreOf(editorItem));
    world.clock.advance(1s);
    ASSERT_EQ(reports.size(), 1) << "the browser's icon is no longer under the pointer when its delay ends";
    EXPECT_EQ(service.activeEmittedTarget()->pid, editorPID);

    // Moving from the shown editor icon to the browser's still waits the full 260 ms.
    moveTo(centreOf(browserItem));
    world.clock.advance(260ms);
    ASSERT_EQ(reports.size(), 2) << "moving on while shown reports the next icon after its own delay";
    EXPECT_EQ(reports[1]->pid, browserPID);
}

TEST_F(DockFixture, TheIconOfAnApplicationThatIsNotRunningReportsNothing)
{
    // Music is in the Dock but has no running process, so there is no pid to report.
    moveTo(centreOf(musicItem));
    world.clock.advance(1s);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(DockFixture, AResizedDockReportsTheNewFrameAtOnce)
{
    moveTo(centreOf(mailItem));
    world.clock.advance(260ms);
    ASSERT_EQ(reports.size(), 1);
    // Tiles become 64 points, so the mail item's frame changes while the application under the
    // pointer does not.
    desktop().setDockTileSize(64);
    // The same application under a new frame is reported on this very move, without waiting out
    // the hover delay.
    moveTo(centreOf(mailItem));
    ASSERT_EQ(reports.size(), 2) << "no hover delay for the same application";
    EXPECT_EQ(reports[1]->iconFrame, desktop().dockItemFrame(mailItem).value());
    EXPECT_EQ(reports[1]->iconFrame.size(), QSizeF(64, 64));
}

TEST_F(DockFixture, AClickOutsideThePanelClearsAtOnce)
{
    moveTo(centreOf(editorItem));
    world.clock.advance(260ms);
    // The panel spans x = 0 to 400 and y = 120 to 370: the first click falls inside it, the second
    // outside.
    panel = QRectF(0, 120, 400, 250);

    desktop().click(QPointF(100, 200));
    EXPECT_EQ(reports.size(), 1) << "a click inside the panel keeps it";

    desktop().click(QPointF(900, 600));
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1], std::nullopt);
    // The outside click also drops any pending hover or hide, so no later report follows.
    EXPECT_FALSE(service.hasPendingHover());
    EXPECT_FALSE(service.hasPendingHide());
}

TEST_F(DockFixture, QueriesAreThrottledWhileThePointerKeepsMoving)
{
    desktop().clearAccessibilityRequests();
    // Waiting first lets the initial move pass the throttle; the ten moves then span 100 ms in 10
    // ms steps, queried at the first move and again 50 ms later, which makes two queries.
    world.clock.advance(50ms);
    for (int step = 0; step < 10; ++step) {
        desktop().movePointer(centreOf(editorItem) + QPointF(step, 0));
        world.clock.advance(10ms);
    }
    EXPECT_EQ(dockQueries(), 2) << "one query per 50 ms of movement";
}

TEST_F(DockFixture, ABadgeLeadsToItsItem)
{
    const QRectF item = desktop().dockItemFrame(mailItem).value();
    // A point 80 % into the mail item's width and height, away from its centre, still resolves to
    // the mail application.
    moveTo(QPointF(item.x() + item.width() * 0.8, item.y() + item.height() * 0.8));
    world.clock.advance(260ms);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0]->pid, mailPID);
}

// One way of reading the browser item: a title to show instead of its own, attributes whose reads
// fail with a given status, whether the application is still found, and whether the frame falls
// back to a square around the pointer.
struct ItemFaultCase
{
    const char *label;
    QString title;
    QHash<QString, AccessibilityStatus> failures;
    bool found;
    bool fallbackFrame;
};

class DockItemFaultTest : public DockFixture, public ::testing::WithParamInterface<ItemFaultCase>
{
};

TEST_P(DockItemFaultTest, ItemsAreResolvedFromWhatCanBeRead)
{
    const ItemFaultCase &c = GetParam();
    SimDock dock = desktop().dock().value();
    dock.items[browserItem].title = c.title;
    dock.items[browserItem].accessibilityStaging.failures = c.failures;
    desktop().setDock(dock);
    // Offset from the centre so that the fallback frame, centred on the pointer, differs from the
    // item's own frame.
    const QPointF pointer = centreOf(browserItem) + QPointF(4, -3);
    moveTo(pointer);
    world.clock.advance(260ms);

    ASSERT_EQ(reports.size(), c.found ? 1 : 0);
    if (!c.found)
        return;
    EXPECT_EQ(reports[0]->pid, browserPID);
    EXPECT_EQ(reports[0]->bundleID, QStringLiteral("com.example.browser"));
    // With the position unreadable, the frame is a 56-point square around the pointer: for a
    // pointer at (px, py) it spans px − 28 to px + 28 and py − 28 to py + 28.
    EXPECT_EQ(reports[0]->iconFrame,
        c.fallbackFrame ? QRectF(pointer.x() - 28, pointer.y() - 28, 56, 56)
                        : desktop().dockItemFrame(browserItem).value());
}

// The attribute names are held as QString so they can serve as keys of the failures hash.
const QString url = AccessibilityAttribute::url;
const QString title = AccessibilityAttribute::title;
const QString position = AccessibilityAttribute::position;

// Without a URL the item is matched by title, ignoring case and surrounding spaces, so "  BROWSER
// " finds Browser and "Web" finds nothing; an unsupported position still finds the item; a title
// read that cannot complete leaves it unresolved.
INSTANTIATE_TEST_SUITE_P(Items, DockItemFaultTest,
    ::testing::Values(ItemFaultCase { "readable", QString(), {}, true, false },
        ItemFaultCase { "noURLFoundByTitleIgnoringCase", QStringLiteral("  BROWSER "),
            { { url, AccessibilityStatus::noValue } }, true, false },
        ItemFaultCase {
            "noURLAndAnotherTitle", QStringLiteral("Web"), { { url, AccessibilityStatus::noValue } }, false, false },
        ItemFaultCase { "noURLNoTitle", QString(),
            { { url, AccessibilityStatus::noValue }, { title, AccessibilityStatus::noValue } }, false, false },
        ItemFaultCase { "frameUnreadable", QString(), { { position, AccessibilityStatus::unsupported } }, true, true },
        ItemFaultCase {
            "dockStallsOnTheItem", QString(), { { title, AccessibilityStatus::cannotComplete } }, false, false }),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(DockFixture, SmallIconsAreReportedAtLeastFortyPointsWide)
{
    // At a 24-point tile the frame is widened to 40 × 40, keeping its origin rather than its
    // centre.
    desktop().setDockTileSize(24);
    moveTo(centreOf(editorItem));
    world.clock.advance(260ms);
    ASSERT_EQ(reports.size(), 1);
    const QRectF item = desktop().dockItemFrame(editorItem).value();
    EXPECT_EQ(reports[0]->iconFrame, QRectF(item.x(), item.y(), 40, 40)) << "grown from its origin";
}

TEST_F(DockFixture, AHungDockCostsOneTimeOutAndFindsNothing)
{
    // The Dock process stops answering, and the accessibility time is reset so only this hover's
    // waiting is measured: a single 120 ms time-out.
    desktop().updateApplication(dockPID, [](SimApplication &app) { app.answersAccessibility = false; });
    desktop().resetAccessibilityTime();
    moveTo(centreOf(editorItem));
    world.clock.advance(1s);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(desktop().accessibilityTimeOnThisThread(), 120ms);
}

TEST_F(DockFixture, WithoutTrustNothingIsAskedButAShownTargetStillClears)
{
    moveTo(centreOf(editorItem));
    world.clock.advance(260ms);
    ASSERT_EQ(reports.size(), 1);
    // Accessibility trust is revoked while the editor target is shown.
    desktop().setAccessibilityGranted(false);
    desktop().clearAccessibilityRequests();

    // Over another icon without trust nothing is queried or reported, and the shown target stays.
    moveTo(centreOf(browserItem));
    world.clock.advance(1s);
    EXPECT_EQ(reports.size(), 1);
    // Leaving the Dock still runs the 210 ms hide delay and clears the target.
    moveTo(QPointF(700, 450));
    world.clock.advance(210ms);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1], std::nullopt);
    EXPECT_EQ(dockQueries(), 0);
}

TEST_F(DockFixture, ADockOnTheLeftEdge)
{
    SimDock dock = desktop().dock().value();
    // The same Dock along the left edge; reports carry the left edge and the item's frame
    // unchanged.
    dock.edge = SimDock::Edge::left;
    desktop().setDock(dock);
    moveTo(centreOf(editorItem));
    world.clock.advance(260ms);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0]->dockEdge, DockEdge::left);
    EXPECT_EQ(reports[0]->iconFrame, desktop().dockItemFrame(editorItem).value());
}

TEST_F(DockFixture, StoppingClearsAndStopsFollowing)
{
    moveTo(centreOf(editorItem));
    world.clock.advance(260ms);
    // Stopping while a target is shown emits one clear before monitoring ends.
    service.stop();
    EXPECT_FALSE(service.isMonitoring());
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1], std::nullopt);

    moveTo(centreOf(browserItem));
    world.clock.advance(1s);
    EXPECT_EQ(reports.size(), 2);

    // Two starts in a row still give a single running service: the next hover adds exactly one
    // report.
    service.start();
    service.start();
    moveTo(centreOf(browserItem));
    world.clock.advance(260ms);
    EXPECT_EQ(reports.size(), 3);
}

} // namespace
