/*
 * Keeps the Alt+Tab grabs and the switcher's keyboard grab in step with the enabled key taps, and
 * turns grabbed key events into tap callbacks. Each tap is a shared record held both by the host's
 * list and by the EventTap object handed out; destroying or toggling that object reaches back to
 * the host through removeTap and updateGrabs, guarded by a weak pointer to the host's alive flag.
 * handleKey is the entry for each key event: it translates the event, may start a session by
 * grabbing the keyboard, delivers newest tap first, and ends the session once Alt is up.
 */
#include "backends/x11/X11EventTapHost.h"

#include "backends/x11/X11KeyTranslation.h"
#include "backends/x11/X11Session.h"

#include <cstdlib>

namespace swivra {

struct X11EventTapHost::Tap
{
    Callback callback;
    bool enabled = true;
};

class X11EventTap final : public EventTap
{
public:
    X11EventTap(X11EventTapHost &host, std::weak_ptr<bool> hostAlive, std::shared_ptr<X11EventTapHost::Tap> tap)
        : host(host)
        , hostAlive(std::move(hostAlive))
        , tap(std::move(tap))
    { }
    ~X11EventTap() override
    {
        // When the host is already gone its tap list no longer exists, so the tap only drops its
        // record.
        if (hostAlive.lock())
            host.removeTap(tap.get());
    }
    void setEnabled(bool enabled) override
    {
        // The enabled flag is shared with the host's list, so handleKey and deliver see the change
        // at once; updateGrabs then grabs or ungrabs the combinations to match.
        tap->enabled = enabled;
        if (hostAlive.lock())
            host.updateGrabs();
    }
    bool isEnabled() const override { return tap->enabled; }

private:
    X11EventTapHost &host;
    std::weak_ptr<bool> hostAlive;
    std::shared_ptr<X11EventTapHost::Tap> tap;
};

X11EventTapHost::X11EventTapHost(X11Session &session)
    : session(session)
{ }

// An active keyboard grab is released first, then the passive combinations if they are held.
X11EventTapHost::~X11EventTapHost()
{
    *alive = false;
    endSession();
    if (combinationsGrabbed)
        grabCombinations(false);
}

bool X11EventTapHost::grabCombinations(bool grab)
{
    const uint8_t tab = *X11KeyTranslation::xKeyCode(KeyCodes::tab);
    const uint16_t alt = session.modifierBits().option;
    // Alt+Tab and Alt+Shift+Tab, with Alt's bit taken from the session's modifier map rather than
    // fixed.
    const QList<X11Session::KeyCombination> combinations { { tab, alt }, { tab, uint16_t(alt | XCB_MOD_MASK_SHIFT) } };
    if (!grab) {
        session.ungrabKeys(combinations);
        combinationsGrabbed = false;
        return true;
    }
    // Another client owning some of the combinations leaves none of ours behind.
    combinationsGrabbed = session.grabKeys(combinations);
    return combinationsGrabbed;
}

void X11EventTapHost::updateGrabs()
{
    bool wanted = false;
    // The combinations are wanted while any tap is enabled; when none is, an ongoing session grab
    // is released too.
    for (const auto &tap : std::as_const(taps))
        wanted = wanted || tap->enabled;
    if (wanted != combinationsGrabbed)
        grabCombinations(wanted);
    if (!wanted)
        endSession();
}

std::unique_ptr<EventTap> X11EventTapHost::createSessionKeyTap(Callback callback)
{
    if (!callback)
        return nullptr;
    // The first tap takes the grab; when it fails no tap is created and the caller gets null.
    if (!combinationsGrabbed && !grabCombinations(true))
        return nullptr;
    auto tap = std::make_shared<Tap>(Tap { std::move(callback), true });
    taps.append(tap);
    return std::make_unique<X11EventTap>(*this, alive, tap);
}

void X11EventTapHost::removeTap(Tap *tap)
{
    taps.removeIf([tap](const std::shared_ptr<Tap> &each) { return each.get() == tap; });
    updateGrabs();
}

bool X11EventTapHost::deliver(const KeyEvent &event)
{
    // Newest first; a copy, so a callback may remove its own tap (or others) while it runs.
    const QList<std::shared_ptr<Tap>> current = taps;
    for (auto it = current.crbegin(); it != current.crend(); ++it) {
        const std::shared_ptr<Tap> &tap = *it;
        // A tap removed by an earlier callback during this walk is still in the copy; the check
        // against the live list skips it.
        if (!tap->enabled || !taps.contains(tap))
            continue;
        if (tap->callback(event) == KeyEventDisposition::swallow)
            return true;
    }
    return false;
}

void X11EventTapHost::beginSession(uint32_t time)
{
    if (keyboardGrabbed)
        return;
    xcb_connection_t *conn = session.connection();
    // Another client may hold the keyboard for a moment (a menu closing): a few tries, no waiting.
    for (int attempt = 0; attempt < 3 && !keyboardGrabbed; ++attempt) {
        xcb_grab_keyboard_reply_t *reply = xcb_grab_keyboard_reply(
            conn, xcb_grab_keyboard(conn, 0, session.root(), time, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        keyboardGrabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
    }
}

void X11EventTapHost::endSession()
{
    if (!keyboardGrabbed)
        return;
    keyboardGrabbed = false;
    xcb_ungrab_keyboard(session.connection(), XCB_CURRENT_TIME);
    session.flush();
}

bool X11EventTapHost::handleKey(bool pressed, uint8_t xKeyCode, uint16_t state, uint32_t time)
{
    const auto code = X11KeyTranslation::keyCode(xKeyCode);
    // A key without a port code is not delivered, but counts as consumed while a session grab is
    // active.
    if (!code)
        return keyboardGrabbed;
    const auto bits = session.modifierBits();
    ModifierFlags flags = X11KeyTranslation::modifierFlags(state, bits);
    const auto modifier = X11KeyTranslation::modifierOfKey(*code);
    KeyEvent event;
    if (modifier) {
        // X reports the state before the event; the ports want the state after it.
        flags = pressed ? (flags | *modifier) : (flags & ~*modifier);
        event = KeyEvent { KeyEventType::flagsChanged, *code, flags };
    } else if (pressed) {
        event = KeyEvent { KeyEventType::keyDown, *code, flags };
    } else {
        return keyboardGrabbed;
    }

    // Only Tab with Alt and without Control or Command starts a session; Shift may be held, so
    // Alt+Shift+Tab starts one too.
    const bool startsSession = event.type == KeyEventType::keyDown && *code == KeyCodes::tab
        && event.has(ModifierFlag::option) && !event.has(ModifierFlag::control) && !event.has(ModifierFlag::command);
    const bool anyEnabled = std::any_of(taps.cbegin(), taps.cend(), [](const auto &tap) { return tap->enabled; });
    // With every tap disabled the event is neither delivered nor claimed.
    if (!anyEnabled)
        return false;
    if (startsSession)
        beginSession(time);
    // Read before delivery: a callback may disable its tap, which ends the session through
    // updateGrabs, yet this event still arrived under the grab.
    const bool grabbedForEvent = keyboardGrabbed;
    const bool swallowed = deliver(event);

    if (startsSession && keyboardGrabbed) {
        // A fast tap: Alt may have gone up before the grab took the keyboard.
        xcb_connection_t *conn = session.connection();
        xcb_query_pointer_reply_t *pointer
            = xcb_query_pointer_reply(conn, xcb_query_pointer(conn, session.root()), nullptr);
        // The pointer query reports the current modifier mask; a failed query counts as Alt up
        // with no flags.
        const bool altDown = pointer && (pointer->mask & bits.option);
        const ModifierFlags now = pointer ? X11KeyTranslation::modifierFlags(pointer->mask, bits) : 0;
        std::free(pointer);
        if (!altDown) {
            deliver(KeyEvent { KeyEventType::flagsChanged, KeyCodes::option, now & ~ModifierFlag::option });
            endSession();
        }
    }
    // Any modifier change leaving Alt up ends the session, such as releasing Alt after Tab.
    if (event.type == KeyEventType::flagsChanged && !event.has(ModifierFlag::option))
        endSession();
    return swallowed || grabbedForEvent;
}

} // namespace swivra
