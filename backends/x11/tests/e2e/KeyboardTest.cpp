/*
 * End-to-end checks of the X11 session key tap and of hot keys, driven by fake key presses from
 * the fixture. Alt+Tab reaches a tap, the keyboard stays grabbed until Alt is released, and other
 * keys outside a session never reach it. A fast press-and-release still commits. Grabs held by
 * other clients refuse a tap or hot key, and a tap and a hot key sharing one X grab leave each
 * other's grab in place. Recorder collects what a tap sees and counts key downs and commits.
 */
#include "X11DesktopFixture.h"
#include "backends/x11/X11EventTapHost.h"
#include "platform/EventTapHost.h"
#include "platform/HotkeyHost.h"

namespace {

// Records what a tap saw and answers as the switcher's tap does: Alt+Tab and keys during a
// session are swallowed.
struct Recorder
{
    // Every event the tap delivered, in arrival order.
    QList<KeyEvent> events;
    EventTapHost::Callback callback()
    {
        return [this](const KeyEvent &event) {
            events.append(event);
            // Only key downs are swallowed; key ups and modifier changes pass.
            return event.type == KeyEventType::keyDown ? KeyEventDisposition::swallow : KeyEventDisposition::pass;
        };
    }
    int count(KeyEventType type, KeyCode code) const
    {
        return int(std::count_if(events.cbegin(), events.cend(),
            [&](const KeyEvent &event) { return event.type == type && event.keyCode == code; }));
    }
    // A commit is a modifier change that leaves Option released, which is the Alt release ending a
    // session. Shift presses and releases while Alt is held keep Option set and do not count.
    int commits() const
    {
        return int(std::count_if(events.cbegin(), events.cend(), [](const KeyEvent &event) {
            return event.type == KeyEventType::flagsChanged && !event.has(ModifierFlag::option);
        }));
    }
};

} // namespace

TEST_F(X11DesktopTest, AltTabReachesTheTapAndAltReleaseEndsTheSession)
{
    Client &behind = launch({ QStringLiteral("--title"), QStringLiteral("Behind") });
    // Waits for the client's window to become active, so the final check can show that the tap
    // left the focus where it was.
    ASSERT_TRUE(settle([&] { return activeWindow() == behind.windows[0]; }));
    Recorder recorder;
    auto tap = desktop->eventTapHost().createSessionKeyTap(recorder.callback());
    ASSERT_TRUE(tap);
    // The desktop's host is the X11 one, so the cast gives access to isSessionGrabActive.
    auto &host = static_cast<X11EventTapHost &>(desktop->eventTapHost());

    key(altKey, true);
    stroke(tabKey);
    ASSERT_TRUE(settle([&] { return recorder.count(KeyEventType::keyDown, KeyCodes::tab) == 1; }));
    // The first key down is the Tab pressed under Alt alone, so it carries Option and not Shift.
    const KeyEvent first = *std::find_if(recorder.events.cbegin(), recorder.events.cend(),
        [](const KeyEvent &e) { return e.type == KeyEventType::keyDown; });
    EXPECT_TRUE(first.has(ModifierFlag::option));
    EXPECT_FALSE(first.has(ModifierFlag::shift));
    EXPECT_TRUE(host.isSessionGrabActive()) << "the whole keyboard is ours during the session";

    // Shift+Tab, then W, while Alt stays down. During a session every key reaches the tap, and
    // commits stays at 0 because Option is still set.
    key(shiftKey, true);
    stroke(tabKey);
    key(shiftKey, false);
    stroke(wKey);
    ASSERT_TRUE(settle([&] { return recorder.count(KeyEventType::keyDown, KeyCodes::w) == 1; }));
    EXPECT_EQ(recorder.count(KeyEventType::keyDown, KeyCodes::tab), 2);
    const auto backward = std::find_if(recorder.events.cbegin(), recorder.events.cend(),
        [](const KeyEvent &e) { return e.type == KeyEventType::keyDown && e.has(ModifierFlag::shift); });
    ASSERT_NE(backward, recorder.events.cend());
    EXPECT_EQ(backward->keyCode, KeyCodes::tab);
    EXPECT_EQ(recorder.commits(), 0);

    key(altKey, false);
    ASSERT_TRUE(settle([&] { return recorder.commits() == 1; }));
    EXPECT_FALSE(host.isSessionGrabActive());
    // The last event is the Alt release itself, reported with the Option key code.
    EXPECT_EQ(recorder.events.last().keyCode, KeyCodes::option);
    EXPECT_EQ(activeWindow(), behind.windows[0]) << "the tap never takes the focus";

    // Outside a session, other keys never reach the tap.
    stroke(wKey);
    desktop->session().sync();
    // After sync, a wait whose condition never holds gives a stray W event 50 ms to arrive before
    // counting.
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(recorder.count(KeyEventType::keyDown, KeyCodes::w), 1);
}

TEST_F(X11DesktopTest, AFastTapStillCommitsOnce)
{
    Recorder recorder;
    auto tap = desktop->eventTapHost().createSessionKeyTap(recorder.callback());
    ASSERT_TRUE(tap);
    // All four happen before the main thread sees the first: Alt is up when the grab is taken.
    key(altKey, true);
    stroke(tabKey);
    key(altKey, false);
    ASSERT_TRUE(settle([&] { return recorder.commits() >= 1; }));
    waitUntil([] { return false; }, std::chrono::milliseconds(100));
    // The extra 100 ms wait lets any late or repeated event show up, yet Tab must have been seen
    // exactly once.
    EXPECT_EQ(recorder.count(KeyEventType::keyDown, KeyCodes::tab), 1);
    EXPECT_GE(recorder.commits(), 1);
    EXPECT_FALSE(static_cast<X11EventTapHost &>(desktop->eventTapHost()).isSessionGrabActive())
        << "no grab is left behind";
}

TEST_F(X11DesktopTest, TheTapIsRefusedWhenAnotherClientOwnsAltTab)
{
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(input)).data;
    // The test's own connection grabs Alt+Tab on the root first, so the session tap's grab of the
    // same combination fails.
    xcb_void_cookie_t cookie = xcb_grab_key_checked(
        input, 0, screen->root, XCB_MOD_MASK_1, tabKey, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    ASSERT_EQ(xcb_request_check(input, cookie), nullptr);
    Recorder recorder;
    // A refused tap comes back as nullptr, not as a disabled tap.
    EXPECT_EQ(desktop->eventTapHost().createSessionKeyTap(recorder.callback()), nullptr);

    xcb_ungrab_key(input, tabKey, screen->root, XCB_MOD_MASK_1);
    xcb_aux_sync();
    EXPECT_NE(desktop->eventTapHost().createSessionKeyTap(recorder.callback()), nullptr)
        << "once it is free, the tap is made (and none of the failed grabs were left behind)";
}

TEST_F(X11DesktopTest, ADisabledOrRemovedTapSeesNothing)
{
    Recorder recorder;
    std::unique_ptr<EventTap> tap;
    tap = desktop->eventTapHost().createSessionKeyTap([&](const KeyEvent &event) {
        recorder.events.append(event);
        tap.reset(); // a handler removing itself while it is called
        return KeyEventDisposition::swallow;
    });
    ASSERT_TRUE(tap);
    key(altKey, true);
    stroke(tabKey);
    // The handler resets tap itself on its first call; settle waits for that before more keys are
    // sent.
    ASSERT_TRUE(settle([&] { return !tap; }));
    stroke(tabKey);
    key(altKey, false);
    desktop->session().sync();
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    // Only the first Tab was seen. The second Tab and the Alt release reached nothing once the tap
    // was gone, and no grab stayed behind.
    EXPECT_EQ(recorder.events.size(), 1);
    EXPECT_FALSE(static_cast<X11EventTapHost &>(desktop->eventTapHost()).isSessionGrabActive());

    Recorder disabled;
    auto second = desktop->eventTapHost().createSessionKeyTap(disabled.callback());
    ASSERT_TRUE(second);
    // A disabled tap still exists but receives nothing from a full Alt+Tab.
    second->setEnabled(false);
    EXPECT_FALSE(second->isEnabled());
    key(altKey, true);
    stroke(tabKey);
    key(altKey, false);
    desktop->session().sync();
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(disabled.events.isEmpty());
}

TEST_F(X11DesktopTest, HotkeysFireForTheirCombinationOnly)
{
    HotkeyHost &hotkeys = desktop->hotkeyHost();
    QList<QByteArray> seen;
    const auto handler = hotkeys.installHandler([&](const HotkeyEvent &event) {
        // The identifier comes back as bytes in identifierParameter, and fromBytes must rebuild
        // the same identifier.
        seen.append(event.identifierParameter.value_or(QByteArray()));
        return HotkeyEventResult::handled;
    });
    ASSERT_TRUE(handler);
    const HotkeyIdentifier id { fourCharCode("QUOR"), 7 };
    const quint32 optionCommand = HotkeyHost::optionModifier | HotkeyHost::commandModifier;
    const auto reference = hotkeys.registerHotkey(KeyCodes::w, optionCommand, id);
    ASSERT_TRUE(reference);
    EXPECT_FALSE(hotkeys.registerHotkey(KeyCodes::w, optionCommand, { fourCharCode("QUOR"), 8 }))
        << "the same combination twice is refused";

    // Alt and Super held together are expected to give the Option+Command combination.
    key(altKey, true);
    key(superKey, true);
    stroke(wKey);
    key(superKey, false);
    key(altKey, false);
    ASSERT_TRUE(settle([&] { return seen.size() == 1; }));
    EXPECT_EQ(HotkeyIdentifier::fromBytes(seen[0]), id);

    hotkeys.unregisterHotkey(*reference);
    // Unregistering the same reference twice must be harmless; afterwards the keys reach no
    // handler.
    hotkeys.unregisterHotkey(*reference);
    key(altKey, true);
    key(superKey, true);
    stroke(wKey);
    key(superKey, false);
    key(altKey, false);
    desktop->session().sync();
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(seen.size(), 1);

    // A combination another client holds is refused.
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(input)).data;
    // The test connection holds Control+W on the root, and sync makes the grab take effect before
    // registering.
    xcb_grab_key(input, 0, screen->root, XCB_MOD_MASK_CONTROL, wKey, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    xcb_aux_sync();
    EXPECT_FALSE(hotkeys.registerHotkey(KeyCodes::w, HotkeyHost::controlModifier, id));
}

// The tap and a hot key on the same combination are one X grab of this client: a tap that is
// refused, or a hot key that goes, must not take the other's grab with it.
TEST_F(X11DesktopTest, TheTapAndAHotkeyOnAltTabKeepEachOthersGrab)
{
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(input)).data;
    // Another client takes Alt+Shift+Tab, which leaves plain Alt+Tab free for the hot key.
    const uint16_t altShift = XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT;
    ASSERT_EQ(
        xcb_request_check(input,
            xcb_grab_key_checked(input, 0, screen->root, altShift, tabKey, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
        nullptr);
    HotkeyHost &hotkeys = desktop->hotkeyHost();
    int fired = 0;
    const auto handler = hotkeys.installHandler([&](const HotkeyEvent &) {
        ++fired;
        return HotkeyEventResult::handled;
    });
    ASSERT_TRUE(handler);
    const auto altTab = hotkeys.registerHotkey(KeyCodes::tab, HotkeyHost::optionModifier, { fourCharCode("QUOR"), 1 });
    ASSERT_TRUE(altTab) << "Alt+Tab itself is free";
    Recorder recorder;
    // The tap handles Shift+Tab as well, so the foreign grab on Alt+Shift+Tab refuses it. Its
    // failed attempt must not release the hot key's Alt+Tab.
    EXPECT_EQ(desktop->eventTapHost().createSessionKeyTap(recorder.callback()), nullptr)
        << "another client holds Alt+Shift+Tab";

    key(altKey, true);
    stroke(tabKey);
    key(altKey, false);
    EXPECT_TRUE(settle([&] { return fired == 1; })) << "the refused tap left the hot key's grab in place";

    xcb_ungrab_key(input, tabKey, screen->root, altShift);
    xcb_aux_sync();
    // With the foreign grab gone, the tap is made on the combination the hot key still holds.
    const std::unique_ptr<EventTap> tap = desktop->eventTapHost().createSessionKeyTap(recorder.callback());
    ASSERT_TRUE(tap);
    // Removing the hot key must keep the shared Alt+Tab grab for the tap, so the next Alt+Tab
    // reaches the tap and fired stays at 1.
    hotkeys.unregisterHotkey(*altTab);
    key(altKey, true);
    stroke(tabKey);
    key(altKey, false);
    EXPECT_TRUE(settle([&] { return recorder.count(KeyEventType::keyDown, KeyCodes::tab) == 1; }))
        << "the hot key that went left the tap's grab in place";
    EXPECT_EQ(fired, 1);
}
