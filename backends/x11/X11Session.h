#pragma once

#include "backends/x11/X11Atoms.h"
#include "backends/x11/X11KeyTranslation.h"
#include "backends/x11/X11WindowRecord.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <xcb/xcb.h>

namespace swivra {

// The backend's one long-lived connection to the X server and what it keeps current: the
// window manager's list of client windows with their properties and geometry, the active window,
// the work area and the monitors.
//
// A thread of its own waits for the server's events, collects everything that arrived, and then
// re-reads only what changed, all requests of one round sent before the first answer is read.
// Each round ends with a new immutable `X11DesktopState` that readers take with `state()`, so no
// read of the list ever waits on the server. Requests are safe from any thread (xcb is).
//
// Every property read is capped and checked (X11Property); a window that is gone mid-round
// (BadWindow) is simply left out.
class X11Session
{
public:
    // Connects to `displayName` (the DISPLAY variable when empty); null when no server answers or
    // the server lacks what the backend needs.
    static std::shared_ptr<X11Session> connect(const QByteArray &displayName = {});
    ~X11Session();
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;

    xcb_connection_t *connection() const { return conn; }
    xcb_window_t root() const { return rootWindow; }
    xcb_atom_t atom(X11Atom which) const { return atoms[which]; }
    const QByteArray &displayName() const { return display; }
    X11KeyTranslation::ModifierBits modifierBits() const { return modifiers; }
    // The modifier bits that only lock (NumLock, CapsLock): grabs are made with each variant.
    uint16_t numLockMask() const { return numLock; }

    std::shared_ptr<const X11DesktopState> state() const;
    // Waits until the event thread has read everything that happened before this call (one round
    // trip to the server and one round of the thread); for tests and for actions whose result
    // the caller reads back at once.
    void sync();
    // The latest server time seen in an event (for requests that carry a timestamp).
    xcb_timestamp_t lastTimestamp() const { return timestamp.load(); }
    void noteTimestamp(xcb_timestamp_t time);

    // Called on the session's thread after every round that changed the state.
    using StateListener = std::function<void(const X11DesktopState &previous, const X11DesktopState &current)>;
    // Called on the session's thread for key presses and releases this client receives (grabs).
    using KeyListener = std::function<void(bool pressed, uint8_t keyCode, uint16_t state, xcb_timestamp_t time)>;
    // Called on the session's thread for pointer motion and button presses anywhere (raw input
    // events); `button` is 0 for motion.
    using PointerListener = std::function<void(int button)>;
    quint64 addStateListener(StateListener listener);
    quint64 addKeyListener(KeyListener listener);
    quint64 addPointerListener(PointerListener listener);
    void removeListener(quint64 id);

    // Passive grabs of key combinations on the root window, each also with CapsLock and NumLock
    // held. X keeps one grab per client and combination, so the parts of this client that grab
    // keys (the tap, the hot keys) share them here: a combination one of them already holds is
    // only counted, and it is released when the last holder lets go. All or nothing: when another
    // client holds any of `combinations`, none is taken and the answer is false. Thread-safe.
    struct KeyCombination
    {
        uint8_t keyCode = 0;
        uint16_t modifiers = 0;
        bool operator==(const KeyCombination &) const = default;
    };
    bool grabKeys(const QList<KeyCombination> &combinations);
    // Lets go of combinations taken by one successful `grabKeys`.
    void ungrabKeys(const QList<KeyCombination> &combinations);

    // EWMH requests to the window manager (root client messages).
    void sendRootMessage(xcb_window_t window, X11Atom type, std::array<uint32_t, 5> data);
    void activateWindow(xcb_window_t window);
    void closeWindow(xcb_window_t window);
    void iconifyWindow(xcb_window_t window);
    void flush();

private:
    X11Session(xcb_connection_t *connection, int screenNumber, QByteArray displayName);

    struct Dirty
    {
        bool list = true;
        bool active = true;
        bool desktop = true;
        bool workArea = true;
        bool monitors = true;
        QHash<xcb_window_t, uint32_t> windows;
        QSet<xcb_window_t> destroyed;
    };

    void run();
    void handle(xcb_generic_event_t *event, Dirty &dirty);
    void refresh(Dirty &dirty);
    void readMonitors(X11DesktopState &next);
    void readWindows(X11DesktopState &next, const QHash<xcb_window_t, uint32_t> &which);
    void readIcons(X11DesktopState &next);
    uint32_t propertyGroup(xcb_atom_t property) const;
    void readModifierMapping();
    void wake(quint64 ticket = 0);
    void publish(std::shared_ptr<const X11DesktopState> next);

    xcb_connection_t *conn = nullptr;
    xcb_window_t rootWindow = 0;
    // A window of our own: the thread is woken through a message to it.
    xcb_window_t wakeWindow = 0;
    X11AtomTable atoms;
    QByteArray display;
    X11KeyTranslation::ModifierBits modifiers;
    uint16_t numLock = 0x10;
    uint8_t randrEventBase = 0;
    uint8_t xinputOpcode = 0;
    bool hasRes = false;

    mutable QMutex stateLock;
    std::shared_ptr<const X11DesktopState> current;
    std::atomic<xcb_timestamp_t> timestamp { XCB_CURRENT_TIME };

    QMutex listenerLock;
    quint64 nextListener = 1;
    QHash<quint64, StateListener> stateListeners;
    QHash<quint64, KeyListener> keyListeners;
    QHash<quint64, PointerListener> pointerListeners;

    QMutex grabLock;
    // Holders of each grabbed combination (key code in the low byte, modifiers above it).
    QHash<uint32_t, int> keyGrabs;

    QMutex syncLock;
    quint64 syncRequested = 0;
    std::atomic<quint64> syncServed { 0 };
    // The highest ticket whose wake-up the thread has read (the thread's own).
    quint64 wakeTicket = 0;

    std::atomic<bool> stopping { false };
    std::thread thread;
};

} // namespace swivra
