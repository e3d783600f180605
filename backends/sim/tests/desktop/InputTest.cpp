/*
 * Tests how the simulated desktop routes keyboard and pointer input to event taps, registered hot
 * keys, local and global monitors and the frontmost application, and how clicks activate
 * applications. pressKey and deliverKeyEvent return a SimKeyDelivery naming who took the key, and
 * the tests pin parts of the order: taps are asked newest first, and a tap that swallows a key
 * keeps it from hot keys and local monitors. Permissions and platform refusals decide whether taps
 * can be created and whether they still receive events. Activation notices are queued on the
 * manual scheduler and arrive only when it runs.
 */
#include "SimTestWorld.h"
#include "platform/Displays.h"
#include "platform/EventMonitors.h"

#include <gtest/gtest.h>

using namespace swivra;

using W = SimTestWorld;
using Recipient = SimKeyDelivery::Recipient;

namespace {

constexpr ModifierFlags option = ModifierFlag::option;

// A tap that records what it sees and swallows the keys it is told to.
struct RecordingTap
{
    // Every event offered to the tap, including modifier changes and disable notices.
    QList<KeyEvent> seen;
    // Only key-downs with these codes are swallowed; key-ups and modifier changes always pass.
    QList<KeyCode> swallowed;
    // Null when the desktop refuses to create a tap; resetting it removes the tap from the
    // desktop's count.
    std::unique_ptr<EventTap> tap;

    explicit RecordingTap(SimDesktop &desktop, QList<KeyCode> swallow = {})
        : swallowed(std::move(swallow))
    {
        // The callback captures this, so the RecordingTap must stay at the same address for as
        // long as the tap lives.
        tap = desktop.eventTapHost().createSessionKeyTap([this](const KeyEvent &event) {
            seen << event;
            const bool swallow = event.type == KeyEventType::keyDown && swallowed.contains(event.keyCode);
            return swallow ? KeyEventDisposition::swallow : KeyEventDisposition::pass;
        });
    }
};

TEST(SimEventTaps, SeeKeysAndModifierChangesAndDecideWhereTheyGo)
{
    W w;
    RecordingTap tap(*w.desktop, { KeyCodes::tab });
    ASSERT_TRUE(tap.tap);
    EXPECT_TRUE(tap.tap->isEnabled());

    w.desktop->setModifierFlags(option);
    // Tab is swallowed, so the tap is the recipient; 'a' passes through to the frontmost
    // application, the editor.
    EXPECT_EQ(w.desktop->pressKey(KeyCodes::tab).recipient, Recipient::eventTap);
    const SimKeyDelivery passed = w.desktop->pressKey(KeyCodes::a);
    EXPECT_EQ(passed.recipient, Recipient::application);
    EXPECT_EQ(passed.pid, W::editorPID);
    w.desktop->setModifierFlags(0);

    // Four events in all: setting option, tab, 'a', and releasing option. So each pressKey reaches
    // the tap as a single key-down.
    ASSERT_EQ(tap.seen.size(), 4);
    EXPECT_EQ(tap.seen[0], (KeyEvent { KeyEventType::flagsChanged, KeyCodes::option, option }));
    EXPECT_EQ(tap.seen[1], (KeyEvent { KeyEventType::keyDown, KeyCodes::tab, option }));
    EXPECT_EQ(tap.seen[3], (KeyEvent { KeyEventType::flagsChanged, KeyCodes::option, 0 }));
}

TEST(SimEventTaps, ModifierChangesComeOneKeyAtATime)
{
    W w;
    RecordingTap tap(*w.desktop);
    // setModifierFlags emits one flagsChanged per key whose state changes, each carrying the flags
    // accumulated so far. Going from none to option|shift|command gives shift, option, command;
    // going back to option releases shift and then command.
    w.desktop->setModifierFlags(ModifierFlag::option | ModifierFlag::shift | ModifierFlag::command);
    w.desktop->setModifierFlags(ModifierFlag::option);
    QList<KeyEvent> expected {
        { KeyEventType::flagsChanged, KeyCodes::shift, ModifierFlag::shift },
        { KeyEventType::flagsChanged, KeyCodes::option, ModifierFlag::shift | ModifierFlag::option },
        { KeyEventType::flagsChanged, KeyCodes::command,
            ModifierFlag::shift | ModifierFlag::option | ModifierFlag::command },
        { KeyEventType::flagsChanged, KeyCodes::shift, ModifierFlag::option | ModifierFlag::command },
        { KeyEventType::flagsChanged, KeyCodes::command, ModifierFlag::option },
    };
    EXPECT_EQ(tap.seen, expected);
}

TEST(SimEventTaps, TheNewestTapDecidesFirst)
{
    W w;
    RecordingTap older(*w.desktop);
    RecordingTap newer(*w.desktop, { KeyCodes::w });
    // The newer tap swallows w, so the older one is never asked; e passes the newer tap and
    // reaches the older one.
    w.desktop->pressKey(KeyCodes::w);
    EXPECT_EQ(newer.seen.size(), 1);
    EXPECT_TRUE(older.seen.isEmpty());
    w.desktop->pressKey(KeyCodes::e);
    EXPECT_EQ(older.seen.size(), 1);
}

TEST(SimEventTaps, ThePlatformDisablesTapsAndTellsThem)
{
    W w;
    RecordingTap tap(*w.desktop, { KeyCodes::tab });
    // Each tap is told of the disable through its own callback and ends up disabled.
    w.desktop->disableEventTaps(KeyEventType::tapDisabledByTimeout);
    ASSERT_EQ(tap.seen.size(), 1);
    EXPECT_EQ(tap.seen[0].type, KeyEventType::tapDisabledByTimeout);
    EXPECT_FALSE(tap.tap->isEnabled());
    EXPECT_EQ(w.desktop->pressKey(KeyCodes::tab).recipient, Recipient::application) << "a disabled tap sees nothing";
    EXPECT_EQ(tap.seen.size(), 1);

    // Re-enabling restores swallowing. A tapDisabledByUserInput event sent through deliverKeyEvent
    // is shown to the tap and also disables it, leaving no enabled taps.
    tap.tap->setEnabled(true);
    EXPECT_EQ(w.desktop->pressKey(KeyCodes::tab).recipient, Recipient::eventTap);
    w.desktop->deliverKeyEvent({ KeyEventType::tapDisabledByUserInput });
    EXPECT_EQ(tap.seen.last().type, KeyEventType::tapDisabledByUserInput);
    EXPECT_EQ(w.desktop->enabledEventTapCount(), 0);
}

TEST(SimEventTaps, AnUnknownEventTypePassesTheTapsToTheApplication)
{
    W w;
    RecordingTap tap(*w.desktop);
    // An event of type other is still shown to the tap, and delivery ends at the application.
    const SimKeyDelivery delivery = w.desktop->deliverKeyEvent({ KeyEventType::other, 0, 0 });
    EXPECT_EQ(tap.seen.value(0).type, KeyEventType::other);
    EXPECT_EQ(delivery.recipient, Recipient::application);
}

// One way tap creation is refused, staged on the desktop before createSessionKeyTap is called.
struct RefusalCase
{
    const char *label;
    std::function<void(SimDesktop &)> stage;
};

class SimEventTapRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(SimEventTapRefusal, NoTapIsCreated)
{
    W w;
    GetParam().stage(*w.desktop);
    // A refused creation returns null and leaves no tap registered.
    EXPECT_FALSE(
        w.desktop->eventTapHost().createSessionKeyTap([](const KeyEvent &) { return KeyEventDisposition::pass; }));
    EXPECT_EQ(w.desktop->eventTapCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SimEventTapRefusal,
    ::testing::Values(RefusalCase { "withoutAccessibility", [](SimDesktop &d) { d.setAccessibilityGranted(false); } },
        RefusalCase { "refusedByThePlatform", [](SimDesktop &d) { d.setEventTapsRefused(true); } }),
    byLabel);

TEST(SimEventTaps, ARevokedPermissionSilencesTapsAndADestroyedTapIsGone)
{
    W w;
    RecordingTap tap(*w.desktop, { KeyCodes::tab });
    // Revoking accessibility stops an existing tap from seeing keys without destroying it; after
    // the tap is destroyed, keys still go to the application.
    w.desktop->setAccessibilityGranted(false);
    EXPECT_EQ(w.desktop->pressKey(KeyCodes::tab).recipient, Recipient::application);
    EXPECT_TRUE(tap.seen.isEmpty());
    w.desktop->setAccessibilityGranted(true);
    tap.tap.reset();
    EXPECT_EQ(w.desktop->eventTapCount(), 0);
    EXPECT_EQ(w.desktop->pressKey(KeyCodes::tab).recipient, Recipient::application);
    EXPECT_TRUE(tap.seen.isEmpty());
}

TEST(SimEventTaps, ATapMayOutliveTheDesktop)
{
    ManualScheduler clock;
    std::unique_ptr<EventTap> tap;
    {
        auto desktop = SimDesktop::create(clock);
        // The tap is kept after the desktop that created it is destroyed; enabling it afterwards
        // has no effect, and it reports itself disabled.
        tap = desktop->eventTapHost().createSessionKeyTap([](const KeyEvent &) { return KeyEventDisposition::pass; });
    }
    tap->setEnabled(true);
    EXPECT_FALSE(tap->isEnabled());
}

// ---- Hot keys ----

constexpr HotkeyIdentifier ours { fourCharCode("QUOR"), 7 };

TEST(SimHotkeys, APressedCombinationReachesTheHandlersNotTheApplication)
{
    W w;
    HotkeyHost &host = w.desktop->hotkeyHost();
    QList<QByteArray> older;
    QList<QByteArray> newer;
    // Handlers are asked newest first until one returns handled. The newer handler returns
    // notHandled, so the older one also receives the event.
    host.installHandler([&](const HotkeyEvent &event) {
        older << event.identifierParameter.value_or(QByteArray());
        return HotkeyEventResult::handled;
    });
    const auto newest = host.installHandler([&](const HotkeyEvent &event) {
        newer << event.identifierParameter.value_or(QByteArray());
        return HotkeyEventResult::notHandled;
    });
    // Registered for w with option and command; a press matches only when exactly these modifiers
    // are held.
    const auto reference
        = host.registerHotkey(KeyCodes::w, HotkeyHost::optionModifier | HotkeyHost::commandModifier, ours);
    ASSERT_TRUE(reference);

    w.desktop->setModifierFlags(ModifierFlag::option | ModifierFlag::command);
    EXPECT_EQ(w.desktop->pressKey(KeyCodes::w).recipient, Recipient::hotkey);
    EXPECT_EQ(newer, QList<QByteArray> { ours.toBytes() }) << "newest first";
    EXPECT_EQ(older, QList<QByteArray> { ours.toBytes() }) << "then the next, until one handles it";

    // Option alone does not match the registration, so w goes to the application.
    w.desktop->setModifierFlags(ModifierFlag::option);
    EXPECT_EQ(w.desktop->pressKey(KeyCodes::w).recipient, Recipient::application) << "other modifiers, other key";

    host.removeHandler(*newest);
    // Unregistering the same reference a second time is tolerated; afterwards the combination
    // reaches the application again.
    host.unregisterHotkey(*reference);
    host.unregisterHotkey(*reference);
    w.desktop->setModifierFlags(ModifierFlag::option | ModifierFlag::command);
    EXPECT_EQ(w.desktop->pressKey(KeyCodes::w).recipient, Recipient::application);
}

TEST(SimHotkeys, ACombinationHasOneOwner)
{
    W w;
    HotkeyHost &host = w.desktop->hotkeyHost();
    EXPECT_TRUE(host.registerHotkey(KeyCodes::tab, HotkeyHost::optionModifier, ours));
    // A combination already held is refused even with a different identifier, and one reserved for
    // another application is refused too. Only the first registration counts.
    EXPECT_FALSE(host.registerHotkey(KeyCodes::tab, HotkeyHost::optionModifier, { ours.signature, 8 }));
    w.desktop->reserveHotkey(KeyCodes::space, HotkeyHost::commandModifier);
    EXPECT_FALSE(host.registerHotkey(KeyCodes::space, HotkeyHost::commandModifier, ours));
    EXPECT_EQ(w.desktop->registeredHotkeyCount(), 1);

    w.desktop->setModifierFlags(ModifierFlag::command);
    // Pressing a combination reserved elsewhere is reported as going to another application's hot
    // key.
    EXPECT_EQ(w.desktop->pressKey(KeyCodes::space).recipient, Recipient::otherApplicationHotkey);
}

TEST(SimHotkeys, ATapThatSwallowsTheKeyKeepsItFromTheHotkey)
{
    W w;
    int handled = 0;
    w.desktop->hotkeyHost().installHandler([&](const HotkeyEvent &) {
        ++handled;
        return HotkeyEventResult::handled;
    });
    w.desktop->hotkeyHost().registerHotkey(KeyCodes::tab, HotkeyHost::optionModifier, ours);
    RecordingTap tap(*w.desktop, { KeyCodes::tab });
    w.desktop->setModifierFlags(option);
    // The tap runs before hot-key matching, so the swallowed tab never reaches the handler.
    EXPECT_EQ(w.desktop->pressKey(KeyCodes::tab).recipient, Recipient::eventTap);
    EXPECT_EQ(handled, 0);
}

TEST(SimHotkeys, RawEventsWithForeignOrMalformedIdentifiersAreOfferedAsTheyAre)
{
    W w;
    QList<std::optional<QByteArray>> seen;
    w.desktop->hotkeyHost().installHandler([&](const HotkeyEvent &event) {
        seen << event.identifierParameter;
        return HotkeyEventResult::notHandled;
    });
    const QByteArray foreign = HotkeyIdentifier { fourCharCode("ABCD"), 1 }.toBytes();
    // Identifier bytes reach handlers unchanged: a foreign signature, a three-byte value and an
    // absent parameter. When no handler claims the event the result is notHandled.
    EXPECT_EQ(w.desktop->deliverHotkeyEvent({ foreign }), HotkeyEventResult::notHandled);
    w.desktop->deliverHotkeyEvent({ QByteArray("\x01\x02\x03", 3) });
    w.desktop->deliverHotkeyEvent({ std::nullopt });
    EXPECT_EQ(seen, (QList<std::optional<QByteArray>> { foreign, QByteArray("\x01\x02\x03", 3), std::nullopt }));
}

// ---- Monitors ----

TEST(SimEventMonitors, LocalKeyMonitorsSeeKeysOnlyWhileThisProcessIsFrontmost)
{
    W w;
    // Registers this process's own PID as an application so it can be made frontmost.
    const qint32 own
        = w.desktop->addApplication({ .pid = SimDesktop::defaultOwnPID, .localizedName = QStringLiteral("Swivra") });
    QList<KeyCode> seen;
    // The local monitor sees key-downs only while this process is frontmost; swallowing escape
    // makes the monitor the recipient.
    Subscription monitor = w.desktop->eventMonitors().addLocalKeyDownMonitor([&](const KeyEvent &event) {
        seen << event.keyCode;
        return event.keyCode == KeyCodes::escape ? KeyEventDisposition::swallow : KeyEventDisposition::pass;
    });
    // With the editor frontmost the monitor is not called at all.
    EXPECT_EQ(w.desktop->pressKey(KeyCodes::escape).recipient, Recipient::application);
    EXPECT_TRUE(seen.isEmpty());

    w.desktop->activateApplication(own);
    EXPECT_EQ(w.desktop->pressKey(KeyCodes::escape).recipient, Recipient::localMonitor);
    const SimKeyDelivery typed = w.desktop->pressKey(KeyCodes::a);
    EXPECT_EQ(typed.recipient, Recipient::application);
    EXPECT_EQ(typed.pid, own);
    // A modifier change is not a key-down, so the monitor does not record it.
    w.desktop->setModifierFlags(ModifierFlag::shift);
    EXPECT_EQ(seen, (QList<KeyCode> { KeyCodes::escape, KeyCodes::a })) << "key-downs only";

    // The tap runs before the local monitor, so a swallowed b never reaches it.
    RecordingTap tap(*w.desktop, { KeyCodes::b });
    w.desktop->pressKey(KeyCodes::b);
    EXPECT_FALSE(seen.contains(KeyCodes::b)) << "swallowed by the tap first";

    monitor.cancel();
    w.desktop->pressKey(KeyCodes::escape);
    EXPECT_EQ(seen.count(KeyCodes::escape), 1);
    // Five key presses plus the one modifier change make six logged deliveries.
    EXPECT_EQ(w.desktop->keyDeliveries().size(), 6);
}

TEST(SimEventMonitors, GlobalMonitorsSeePointerMovesAndPresses)
{
    W w;
    QList<PointerEvent> moves;
    QList<PointerEvent> presses;
    // Global monitors receive every move and press, stamped with the current pointer position and
    // modifiers; a press uses the last moved-to position.
    Subscription moved
        = w.desktop->eventMonitors().addGlobalPointerMovedMonitor([&](const PointerEvent &e) { moves << e; });
    Subscription down
        = w.desktop->eventMonitors().addGlobalMouseDownMonitor([&](const PointerEvent &e) { presses << e; });
    w.desktop->setModifierFlags(option);
    w.desktop->movePointer(QPointF(10, 20));
    w.desktop->pressMouseButton(PointerEvent::Type::rightMouseDown);
    EXPECT_EQ(moves, (QList<PointerEvent> { { PointerEvent::Type::moved, QPointF(10, 20), option } }));
    EXPECT_EQ(presses, (QList<PointerEvent> { { PointerEvent::Type::rightMouseDown, QPointF(10, 20), option } }));
    moved.cancel();
    // After cancelling, moves stop being reported, but the pointer position is still updated.
    w.desktop->movePointer(QPointF(30, 40));
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(w.desktop->displays().pointerLocation(), QPointF(30, 40));
}

TEST(SimEventMonitors, ClickingAWindowOrADockIconActivatesItsApplication)
{
    W w;
    QList<qint32> announced;
    Subscription observer = w.desktop->workspace().observeApplicationActivated(
        [&](const RunningApplication &app) { announced << app.pid; });
    // The browser's window on the left screen, top-left (-1800, 100) → bottom-left y = 900 − 100 − 10.
    w.desktop->click(QPointF(-1790, 790));
    EXPECT_EQ(w.desktop->frontmostPID(), W::browserPID);
    // Clicking a running application's dock item activates it and brings its main window to the
    // top of the stacking order.
    w.desktop->click(w.desktop->dockItemFrame(2)->center());
    EXPECT_EQ(w.desktop->frontmostPID(), W::mailPID);
    EXPECT_EQ(w.desktop->stackingOrder().value(0), W::mailMain);
    w.desktop->click(w.desktop->dockItemFrame(3)->center());
    EXPECT_EQ(w.desktop->frontmostPID(), W::mailPID) << "an application that is not running does not start";
    // Activation notices wait on the scheduler. Running it delivers one per actual activation, in
    // order, and none for the dock item of an application that is not running.
    w.clock.runPending();
    EXPECT_EQ(announced, (QList<qint32> { W::browserPID, W::mailPID }));
}

} // namespace
