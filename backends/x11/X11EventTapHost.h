#pragma once

#include "platform/EventTapHost.h"

#include <QList>
#include <memory>

namespace swivra {

class X11Session;

// The session's key tap over X grabs. While an enabled tap exists, this client holds passive
// grabs of Alt+Tab and Alt+Shift+Tab (each also with CapsLock and NumLock) on the root window;
// the press of one of them starts a switcher session: the whole keyboard is grabbed actively
// until Alt is released, so every key of the session reaches the taps and none reaches the
// application behind. Right after the grab the modifier state is read once: when Alt is already
// up (a fast tap) the taps see its release at once.
//
// Keys are translated to the ports' codes (X11KeyTranslation); a modifier press or release is
// a flags-changed event with the state after it, other presses are key-downs, other releases are
// not tapped. Callbacks run on the main thread (posted from the session's thread), newest tap
// first, until one swallows. Without a grab nothing reaches the application anyway, so during a
// session a passed key goes nowhere; outside a session only the grabbed combinations arrive.
// X has no tap time-out: the tap-disabled events are never sent.
//
// A tap is refused (null) when the grabs fail: another client owns Alt+Tab.
class X11EventTapHost final : public EventTapHost
{
public:
    explicit X11EventTapHost(X11Session &session);
    ~X11EventTapHost() override;

    std::unique_ptr<EventTap> createSessionKeyTap(Callback callback) override;

    // One key press or release this client received (main thread); true when a tap swallowed it
    // or the keyboard is grabbed for a session.
    bool handleKey(bool pressed, uint8_t keyCode, uint16_t state, uint32_t time);
    bool isSessionGrabActive() const { return keyboardGrabbed; }

    struct Tap;

private:
    friend class X11EventTap;
    bool grabCombinations(bool grab);
    void updateGrabs();
    void removeTap(Tap *tap);
    void beginSession(uint32_t time);
    void endSession();
    bool deliver(const KeyEvent &event);

    X11Session &session;
    QList<std::shared_ptr<Tap>> taps;
    bool combinationsGrabbed = false;
    bool keyboardGrabbed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace swivra
