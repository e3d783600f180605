#pragma once

#include "platform/HotkeyHost.h"

#include <QList>
#include <map>

namespace swivra {

class X11Session;

// Hot keys as passive key grabs on the root window, each also with CapsLock and NumLock held. A
// combination another client (or an earlier registration) holds is refused; one the key tap holds
// too is shared with it (X11Session::grabKeys), so either can let go without taking the other's
// grab away. A press of a grabbed combination is offered to the handlers, newest first, until one
// handles it (main thread).
class X11HotkeyHost final : public HotkeyHost
{
public:
    explicit X11HotkeyHost(X11Session &session);
    ~X11HotkeyHost() override;

    std::optional<HotkeyReference> registerHotkey(
        quint32 keyCode, quint32 modifiers, HotkeyIdentifier identifier) override;
    void unregisterHotkey(HotkeyReference reference) override;
    std::optional<HotkeyHandlerReference> installHandler(Handler handler) override;
    void removeHandler(HotkeyHandlerReference reference) override;

    // One key press this client received (main thread); true when it was a registered hot key.
    bool handleKeyPress(uint8_t keyCode, uint16_t state);

private:
    struct Registration
    {
        uint8_t xKeyCode = 0;
        uint16_t xModifiers = 0;
        HotkeyIdentifier identifier;
    };
    bool grab(const Registration &registration, bool on);

    X11Session &session;
    quint64 nextId = 1;
    std::map<quint64, Registration> registrations;
    std::map<quint64, Handler> handlers;
};

} // namespace swivra
