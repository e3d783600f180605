/*
 * End-to-end checks that taskbar tasks act as dock items. Once the taskbar has published a
 * window's icon geometry, hit-testing that spot inside the dock application finds an application
 * dock item titled with the window's class. Resting the pointer there makes the dock hover service
 * report the owning application. Leaving the spot clears the report.
 */
#include "X11DesktopFixture.h"
#include "backends/x11/X11Geometry.h"
#include "core/services/DockHoverService.h"
#include "platform/Accessibility.h"
#include "platform/AccessibilityNames.h"
#include "platform/Workspace.h"

namespace {

// Finds the dock among the running applications by the bundle identifier named in the desktop
// facts; nullopt when no running application carries it.
std::optional<RunningApplication> dockApplication(X11Desktop &desktop)
{
    for (const RunningApplication &app : desktop.workspace().runningApplications())
        if (app.bundleIdentifier == desktop.facts().dockBundleIdentifier)
            return app;
    return std::nullopt;
}

} // namespace

TEST_F(X11DesktopTest, TheTaskbarsIconsAreDockItemsOfTheirApplications)
{
    Client &client = launch({ QStringLiteral("--class"), QStringLiteral("Docked") });
    std::optional<QRect> icon;
    // Polls the session's window record until the taskbar has set the icon geometry. The rectangle
    // is converted with X11Geometry into window space before it is compared with accessibility
    // positions.
    ASSERT_TRUE(settle([&] {
        const X11WindowRecord *record = desktop->session().state()->record(client.windows[0]);
        icon = record ? record->iconGeometry : std::nullopt;
        return icon.has_value();
    })) << "tint2 tells where it draws the window's task";
    const auto dock = dockApplication(*desktop);
    ASSERT_TRUE(dock);
    EXPECT_TRUE(desktop->facts().systemBundleIdentifiers.contains(dock->bundleIdentifier));

    Accessibility &ax = desktop->accessibility();
    const QRectF iconInWindowSpace = X11Geometry(*desktop->session().state()).toWindowSpace(*icon);
    const auto hit = ax.elementAtPosition(ax.applicationElement(dock->pid), iconInWindowSpace.center());
    ASSERT_TRUE(hit.succeeded());
    const AccessibilityElement item = *hit.value().element();
    EXPECT_EQ(ax.copyAttributeValue(item, AccessibilityAttribute::subrole).value().string(),
        QStringLiteral("AXApplicationDockItem"));
    EXPECT_EQ(ax.copyAttributeValue(item, AccessibilityAttribute::title).value().string(), QStringLiteral("Docked"));
    // The item's frame, built from its position and size attributes, must equal the converted icon
    // rectangle exactly.
    EXPECT_EQ(QRectF(*ax.copyAttributeValue(item, AccessibilityAttribute::position).value().point(),
                  *ax.copyAttributeValue(item, AccessibilityAttribute::size).value().size()),
        iconInWindowSpace);
    EXPECT_EQ(
        ax.elementAtPosition(ax.applicationElement(dock->pid), QPointF(5, 5)).status(), AccessibilityStatus::noValue)
        << "no task at the top of the screen";
}

TEST_F(X11DesktopTest, RestingOnATaskReportsItsApplicationToTheHoverService)
{
    Client &client = launch({ QStringLiteral("--class"), QStringLiteral("Hovered") });
    std::optional<QRect> icon;
    ASSERT_TRUE(settle([&] {
        const X11WindowRecord *record = desktop->session().state()->record(client.windows[0]);
        icon = record ? record->iconGeometry : std::nullopt;
        return icon.has_value();
    }));
    DockHoverService hover(*desktop, *scheduler);
    // A 60 ms hover delay keeps the test short and is less than the 80 ms pause after each move,
    // so the last move has rested long enough.
    hover.hoverDelayMs = 60;
    std::optional<DockHoverTarget> reported;
    hover.onTargetChanged = [&](std::optional<DockHoverTarget> target) { reported = target; };
    hover.start();

    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(input)).data;
    const QPoint centre = icon->center();
    // Two moves: the service throttles its look-ups, the last one is where the pointer rests.
    for (int dx : { -2, 0 }) {
        // Fakes pointer motion to a root position through XTEST on the test's own connection. A
        // waitUntil whose condition never holds is a plain 80 ms pause.
        xcb_test_fake_input(input, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root, int16_t(centre.x() + dx),
            int16_t(centre.y()), 0);
        xcb_aux_sync();
        waitUntil([] { return false; }, std::chrono::milliseconds(80));
    }
    ASSERT_TRUE(settle([&] { return reported.has_value(); }));
    EXPECT_EQ(reported->pid, client.pid);
    EXPECT_EQ(reported->appName, QStringLiteral("Hovered"));
    EXPECT_EQ(reported->dockEdge, DockEdge::bottom);

    // Leaving the band clears it after the hide delay.
    xcb_test_fake_input(input, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root, 400, 300, 0);
    xcb_aux_sync();
    ASSERT_TRUE(settle([&] { return !reported.has_value(); }));
    // Stops the service before the locals its callback captures by reference go out of scope.
    hover.stop();
}
