/*
 * Tests AltTabEventTapService on the simulated desktop's event-tap host: which key events the tap
 * swallows during an option-tab session and which actions it reports. They also check that a tap
 * the platform disables is turned back on, that unknown event types pass through, and how refused
 * permissions or tap creation are reported. Actions go to a handler that collects them, and the
 * tests read them back through delivered().
 */
#include "core/services/AltTabEventTapService.h"
#include "core/tests/services/ServiceDesktop.h"
#include "core/tests/services/TapActionPrinter.h"

#include <gtest/gtest.h>

using namespace swivra;

using Case = AltTabTapAction::Case;
using Recipient = SimKeyDelivery::Recipient;

namespace {

constexpr qint32 editorPID = 501;

class DesktopTapFixture : public ::testing::Test
{
protected:
    DesktopTapFixture()
    {
        desktop().addApplication({ .pid = editorPID,
            .localizedName = QStringLiteral("Editor"),
            .bundleIdentifier = QStringLiteral("com.example.editor") });
        desktop().setFrontmostApplication(editorPID);
        // Each action the service reports is appended; delivered() hands the list out and clears
        // it.
        service.setActionHandler([this](AltTabTapAction action) { actions << action; });
    }

    SimDesktop &desktop() { return *world.desktop; }

    QList<AltTabTapAction> delivered()
    {
        // Runs callbacks already due on the clock before reading the list.
        world.clock.runPending();
        return std::exchange(actions, {});
    }

    ServiceDesktop world;
    AltTabEventTapService service { desktop().eventTapHost(), desktop().permissions(), world.clock };
    QList<AltTabTapAction> actions;
};

TEST_F(DesktopTapFixture, AnOptionTabSessionNeverReachesTheFrontmostApplication)
{
    ASSERT_TRUE(service.start());
    EXPECT_EQ(desktop().eventTapCount(), 1);

    desktop().setModifierFlags(ModifierFlag::option);
    // With option held, each tab press is consumed by the tap instead of reaching the frontmost
    // application.
    EXPECT_EQ(desktop().pressKey(KeyCodes::tab).recipient, Recipient::eventTap);
    EXPECT_EQ(desktop().pressKey(KeyCodes::tab).recipient, Recipient::eventTap);
    EXPECT_EQ(desktop().pressKey(KeyCodes::digit2).recipient, Recipient::eventTap);
    // A key the session has no use for reaches the application.
    EXPECT_EQ(desktop().pressKey(KeyCodes::e).recipient, Recipient::application);
    desktop().setModifierFlags(0);
    EXPECT_EQ(desktop().keyDeliveries().last().recipient, Recipient::application) << "modifier changes pass on";

    // The session yields two forward steps, a numbered pick and one commit, in that order.
    EXPECT_EQ(delivered(),
        (QList<AltTabTapAction> {
            Case::stepForward, Case::stepForward, AltTabTapAction::selectNumber(2), Case::commitSelection }));
    EXPECT_EQ(desktop().pressKey(KeyCodes::escape).recipient, Recipient::application) << "the session is over";
}

TEST_F(DesktopTapFixture, ATapThePlatformSwitchedOffComesBack)
{
    ASSERT_TRUE(service.start());
    // Whatever the reason for the platform's disabling, the tap must be enabled again right away.
    for (const KeyEventType reason : { KeyEventType::tapDisabledByTimeout, KeyEventType::tapDisabledByUserInput }) {
        desktop().disableEventTaps(reason);
        EXPECT_EQ(desktop().enabledEventTapCount(), 1);
    }
    desktop().setModifierFlags(ModifierFlag::option);
    EXPECT_EQ(desktop().pressKey(KeyCodes::tab).recipient, Recipient::eventTap);
    EXPECT_EQ(delivered(), QList<AltTabTapAction> { Case::stepForward });
}

TEST_F(DesktopTapFixture, AnEventTypeTheTapDoesNotKnowPassesUntouched)
{
    ASSERT_TRUE(service.start());
    desktop().setModifierFlags(ModifierFlag::option);
    desktop().pressKey(KeyCodes::tab);
    const SimKeyDelivery unknown
        = desktop().deliverKeyEvent(KeyEvent { KeyEventType::other, KeyCodes::escape, ModifierFlag::option });
    EXPECT_EQ(unknown.recipient, Recipient::application);
    EXPECT_EQ(delivered(), QList<AltTabTapAction> { Case::stepForward });
}

TEST_F(DesktopTapFixture, RefusalsAreReportedAndInstallNothing)
{
    // With accessibility refused, start fails before any tap is created.
    desktop().setAccessibilityGranted(false);
    EXPECT_FALSE(service.start());
    EXPECT_EQ(service.lastFailureReason(), AltTabTapFailureReason::accessibilityDenied);
    EXPECT_EQ(desktop().eventTapCount(), 0);

    desktop().setAccessibilityGranted(true);
    // Permission is granted but creation is refused, which must give the other failure reason.
    desktop().setEventTapsRefused(true);
    EXPECT_FALSE(service.start());
    EXPECT_EQ(service.lastFailureReason(), AltTabTapFailureReason::eventTapCreationFailed);
    EXPECT_EQ(desktop().eventTapCount(), 0);

    desktop().setEventTapsRefused(false);
    EXPECT_TRUE(service.start());
    // Stopping removes the tap, so option-tab then reaches the application.
    service.stop();
    EXPECT_EQ(desktop().eventTapCount(), 0);
    desktop().setModifierFlags(ModifierFlag::option);
    EXPECT_EQ(desktop().pressKey(KeyCodes::tab).recipient, Recipient::application);
}

} // namespace
