/*
 * Checks that frames with NaN or infinite numbers, from the window server, the accessibility tree,
 * the display list or the Dock's icons, never reach the records the services hand out. Window
 * cases run the asynchronous enumeration one window at a time, and a display case inspects the
 * captured context. The Dock fixture stages broken icon geometry on a one-item Dock, moves the
 * pointer onto it and collects what DockHoverService reports.
 */
#include "backends/sim/SimTimedExecutor.h"
#include "core/services/DockHoverService.h"
#include "core/services/WindowEnumeratorService.h"
#include "core/tests/services/ServiceDesktop.h"
#include "platform/AccessibilityNames.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace swivra;

using namespace std::chrono_literals;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr qint32 editorPID = 501;
constexpr qint32 dockPID = 510;

// True only if all four numbers are finite; the tests use it on every record's bounds.
bool isFinite(const QRectF &frame)
{
    return std::isfinite(frame.x()) && std::isfinite(frame.y()) && std::isfinite(frame.width())
        && std::isfinite(frame.height());
}

// Frames that a faulty desktop reports with numbers that are not finite, through the window server,
// the accessibility tree or the display list: the services clean them where they read them.
class GeometryFaultsFixture : public ::testing::Test
{
protected:
    GeometryFaultsFixture()
    {
        desktop().addApplication({ .pid = editorPID,
            .localizedName = QStringLiteral("Editor"),
            .bundleIdentifier = QStringLiteral("com.example.editor") });
        desktop().setFrontmostApplication(editorPID);
    }

    SimDesktop &desktop() { return *world.desktop; }

    QList<TabWindowItem> enumerate()
    {
        std::optional<QList<TabWindowItem>> result;
        enumerator.enumerateWindowsAsync({}, {}, [&result](QList<TabWindowItem> windows) { result = windows; });
        world.runUntil([&result] { return result.has_value(); });
        return result.value_or(QList<TabWindowItem> {});
    }

    ServiceDesktop world;
    SimTimedExecutor executor { world.clock, 8 };
    WindowEnumeratorService enumerator { desktop(), world.clock, executor };
};

TEST_F(GeometryFaultsFixture, NonFiniteWindowFramesNeverReachTheRecords)
{
    // Cases pair a server frame with optional accessibility position and size; a missing override
    // leaves the accessibility tree reporting the server frame.
    const QRectF valid(100, 80, 800, 600);
    const QRectF broken(nan, 80, 800, 600);
    struct Case
    {
        const char *name;
        QRectF frame; // what the window server reports (and the accessibility tree, unless overridden)
        std::optional<QPointF> axPosition;
        std::optional<QSizeF> axSize;
        bool minimized = false;
        // The frames listed, each for a window titled "Doc".
        QList<QRectF> expected;
    };
    const Case cases[] = {
        { "window server NaN, accessibility valid", broken, valid.topLeft(), valid.size(), false, { valid } },
        { "window server valid, accessibility position NaN", valid, QPointF(nan, nan), std::nullopt, false, { valid } },
        { "window server valid, accessibility size infinite", valid, std::nullopt, QSizeF(inf, 600), false, { valid } },
        { "window server infinite width, accessibility valid", QRectF(100, 80, inf, 600), valid.topLeft(), valid.size(),
            false, { valid } },
        { "both broken and not minimized: no frame, not listed", broken, std::nullopt, std::nullopt, false, {} },
        { "both broken and minimized: listed with the empty frame", broken, std::nullopt, std::nullopt, true,
            { QRectF() } },
    };
    // Each case adds its window, enumerates and removes it again, so cases never see one another's
    // windows.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimWindow window { .ownerPID = editorPID, .title = QStringLiteral("Doc"), .frame = c.frame };
        window.isMinimized = c.minimized;
        if (c.axPosition)
            window.accessibilityStaging.overrides.insert(AccessibilityAttribute::position, *c.axPosition);
        if (c.axSize)
            window.accessibilityStaging.overrides.insert(AccessibilityAttribute::size, *c.axSize);
        const quint32 number = desktop().addWindow(window);
        const QList<TabWindowItem> windows = enumerate();
        desktop().removeWindow(number);
        QList<QRectF> frames;
        for (const TabWindowItem &item : windows) {
            EXPECT_EQ(item.title, QStringLiteral("Doc"));
            EXPECT_TRUE(isFinite(item.bounds));
            // Self-equality fails if a NaN reaches a compared field, since NaN never equals
            // itself; the set check catches the same through hashing and equality.
            EXPECT_EQ(item, item) << "a record must equal itself";
            EXPECT_EQ((QSet<TabWindowItem> { item, item }.size()), 1);
            frames << item.bounds;
        }
        // Only the "Doc" window exists, so the expected list holds at most one frame: the valid
        // one, nothing, or the empty QRectF for a minimized window with no usable frame.
        EXPECT_EQ(frames, c.expected);
    }
}

TEST_F(GeometryFaultsFixture, ADisplayWithABrokenFrameIsPassedOver)
{
    // No display starts at (0, 0); the first one in the list reports nothing usable, so the
    // second one stands in for the primary display.
    desktop().removeAllScreens();
    desktop().addScreen(QRectF(nan, nan, nan, nan));
    desktop().addScreen(QRectF(100, 0, 1440, 900));
    desktop().addWindow({ .ownerPID = editorPID, .title = QStringLiteral("Doc"), .frame = QRectF(200, 100, 800, 600) });

    const EnumerationContext context = enumerator.captureCGContext({}, true, std::nullopt);
    EXPECT_EQ(context.primaryHeight, 900);
    ASSERT_EQ(context.screens.size(), 2);
    // The broken display stays in the list, keeping later indices in place, but with an empty
    // frame.
    EXPECT_EQ(context.screens[0].frame, QRectF());
    ASSERT_EQ(context.windows.size(), 1);
    // Window centre (600, 400) lies inside the second display's x span 100…1540 and flipped y span
    // 0…900.
    EXPECT_EQ(context.windows[0].screenIndex, 1);
}

// The Dock's hit test, with icon frames staged on the Dock's accessibility items.
class DockGeometryFixture : public GeometryFaultsFixture
{
protected:
    DockGeometryFixture()
    {
        // Every change of target, including a change to none, is appended, so a test can count
        // reports.
        service.onTargetChanged = [this](std::optional<DockHoverTarget> target) { reports << target; };
        service.start();
    }

    void hoverEditorIcon(const SimAccessibilityStaging &staging)
    {
        // A one-icon Dock for the editor's bundle; the staging sets what the icon's accessibility
        // attributes report.
        desktop().setDock({ .pid = dockPID,
            .items
            = { { .bundleIdentifier = QStringLiteral("com.example.editor"), .accessibilityStaging = staging } } });
        // The pointer goes to the centre of the frame the simulated desktop gives the icon,
        // independent of the broken staged values.
        pointer = desktop().dockItemFrame(0).value().center();
        // A full throttle interval passes before the move, so the query the move starts is not
        // held back.
        world.clock.advance(DockHoverService::queryThrottle);
        desktop().movePointer(pointer);
        // Gives the service time to run its query and report.
        world.clock.advance(1s);
    }

    DockHoverService service { desktop(), world.clock };
    QList<std::optional<DockHoverTarget>> reports;
    QPointF pointer;
};

TEST_F(DockGeometryFixture, ANonFiniteIconFrameIsTakenToBeAroundThePointer)
{
    // With frame numbers unusable, the service reports a square of this side centred on the
    // pointer: for pointer (px, py) that is (px − side/2, py − side/2, side, side).
    const double side = DockHoverService::fallbackIconSide;
    struct Case
    {
        const char *name;
        AccessibilityValue position;
        AccessibilityValue size;
    };
    const Case cases[] = {
        { "NaN position", QPointF(nan, nan), QSizeF(48, 48) },
        { "infinite position", QPointF(500, -inf), QSizeF(48, 48) },
        { "NaN size", QPointF(500, 840), QSizeF(nan, 48) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        SimAccessibilityStaging staging;
        staging.overrides.insert(AccessibilityAttribute::position, c.position);
        staging.overrides.insert(AccessibilityAttribute::size, c.size);
        hoverEditorIcon(staging);
        ASSERT_EQ(reports.size(), 1);
        ASSERT_TRUE(reports[0].has_value());
        EXPECT_EQ(reports[0]->pid, editorPID);
        EXPECT_EQ(reports[0]->iconFrame, QRectF(pointer.x() - side / 2, pointer.y() - side / 2, side, side));
        EXPECT_EQ(*reports[0], *reports[0]) << "a target must equal itself";
        // Away, so that the next case starts with nothing shown.
        desktop().movePointer(QPointF(700, 450));
        world.clock.advance(1s);
    }
}

} // namespace
