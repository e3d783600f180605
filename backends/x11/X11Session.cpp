/*
 * Keeps a live, shared picture of the X desktop (window list, active window, desktop, work area,
 * monitors and per-window properties) and sends the few window-manager requests the program needs.
 * A private thread runs `run`, which reads events, turns them into `Dirty` bits through `handle`,
 * and has `refresh` read only what those bits name, pipelining every request before collecting any
 * reply. Each refresh builds a new immutable `X11DesktopState` from a copy of the last one and
 * hands it to `publish`, which swaps it in under `stateLock` and calls state listeners with the
 * old and new state. Key grabs are reference-counted per key and modifier pair. `sync` uses
 * numbered wake-up messages so a caller can wait until every event sent before its call is
 * reflected in the published state.
 */
#include "backends/x11/X11Session.h"

#include "backends/x11/X11Property.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QWaitCondition>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/res.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

namespace swivra {

namespace {

// Which properties of a client window one dirty bit stands for.
enum Group : uint32_t {
    titleGroup = 1 << 0,
    classGroup = 1 << 1,
    pidGroup = 1 << 2,
    stateGroup = 1 << 3,
    typeGroup = 1 << 4,
    frameGroup = 1 << 5,
    desktopGroup = 1 << 6,
    iconGeometryGroup = 1 << 7,
    applicationIdGroup = 1 << 8,
    opacityGroup = 1 << 9,
    strutGroup = 1 << 10,
    transientGroup = 1 << 11,
    iconGroup = 1 << 12,
    geometryGroup = 1 << 13,
    attributesGroup = 1 << 14,
    allGroups = (1 << 15) - 1,
};

// Owns one xcb reply, which xcb allocates with malloc, and frees it with std::free when the scope
// ends; an empty holder (failed request) frees nullptr, which does nothing.
template<typename Reply> struct Freed
{
    Reply *reply = nullptr;
    ~Freed() { std::free(reply); }
    Reply *operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// Signalled by `run` whenever `syncServed` advances or the thread stops; waited on by `sync` while
// holding `syncLock`.
QWaitCondition syncDone;

// Accepts a window's claimed process id only if /proc has an entry for it whose owner is the
// current user; zero, negative or unknown ids are refused.
bool ownedByThisUser(qint32 pid)
{
    if (pid <= 0)
        return false;
    const QFileInfo info(QStringLiteral("/proc/%1").arg(pid));
    return info.exists() && info.ownerId() == ::getuid();
}

// A stand-in process id for a window whose owner cannot be known: one per X client (the
// client's part of the resource id), negative so it never names a real process.
qint32 standInPid(xcb_window_t window)
{
    // Example: for a window id of 0x04A00007, (id >> 21) & 0x3FF is 37, so the result is -38; the
    // trailing -1 keeps the result at -1 or below even when the masked part is 0.
    return -qint32((window >> 21) & 0x3FF) - 1;
}

} // namespace

// Returns nullptr when the server cannot be reached; otherwise the session owns the connection and
// its thread starts before this returns.
std::shared_ptr<X11Session> X11Session::connect(const QByteArray &displayName)
{
    int screenNumber = 0;
    xcb_connection_t *connection
        = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
    // xcb_connect returns an object even on failure, so one that carries an error still has to be
    // disconnected.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return nullptr;
    }
    const QByteArray name = displayName.isEmpty() ? qgetenv("DISPLAY") : displayName;
    return std::shared_ptr<X11Session>(new X11Session(connection, screenNumber, name));
}

X11Session::X11Session(xcb_connection_t *connection, int screenNumber, QByteArray displayName)
    : conn(connection)
    , atoms(connection)
    , display(std::move(displayName))
{
    // Walks the setup's screen list to the screen xcb chose; the loop also stops if the list runs
    // out first.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    xcb_screen_t *screen = screens.data;
    rootWindow = screen->root;

    // Only property changes are selected on the root: the client list, active window, current
    // desktop and work area all arrive as root property notifications.
    const uint32_t rootMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(conn, rootWindow, XCB_CW_EVENT_MASK, &rootMask);

    // This 1x1 input-only window at (-1, -1) exists only as the target of `wake` messages, so they
    // can be told apart from other client messages.
    wakeWindow = xcb_generate_id(conn);
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, wakeWindow, rootWindow, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
        XCB_COPY_FROM_PARENT, 0, nullptr);

    if (const xcb_query_extension_reply_t *randr = xcb_get_extension_data(conn, &xcb_randr_id);
        randr && randr->present) {
        // Version 1.5 is asked for because `readMonitors` uses RandR's GetMonitors; the reply is
        // only freed, and events are selected whenever the extension is present.
        Freed<xcb_randr_query_version_reply_t> version { xcb_randr_query_version_reply(
            conn, xcb_randr_query_version(conn, 1, 5), nullptr) };
        randrEventBase = randr->first_event;
        xcb_randr_select_input(conn, rootWindow,
            XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE
                | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE | XCB_RANDR_NOTIFY_MASK_RESOURCE_CHANGE);
    }
    if (const xcb_query_extension_reply_t *res = xcb_get_extension_data(conn, &xcb_res_id); res && res->present) {
        Freed<xcb_res_query_version_reply_t> version { xcb_res_query_version_reply(
            conn, xcb_res_query_version(conn, 1, 2), nullptr) };
        // Client-id queries need X-Resource 1.2 or later, so `hasRes` stays false for 1.0 and 1.1
        // and process ids then come only from the window's own property.
        hasRes = version && (version->server_major > 1 || version->server_minor >= 2);
    }
    if (const xcb_query_extension_reply_t *input = xcb_get_extension_data(conn, &xcb_input_id);
        input && input->present) {
        Freed<xcb_input_xi_query_version_reply_t> version { xcb_input_xi_query_version_reply(
            conn, xcb_input_xi_query_version(conn, 2, 0), nullptr) };
        // `xinputOpcode` stays 0 unless XInput 2 is confirmed; every raw-pointer path checks it
        // before selecting or decoding events.
        if (version && version->major_version >= 2)
            xinputOpcode = input->major_opcode;
    }
    readModifierMapping();

    // The first published state only has the root size; windows and monitors arrive once the first
    // events mark them dirty.
    auto initial = std::make_shared<X11DesktopState>();
    initial->rootRect = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    current = initial;
    xcb_flush(conn);
    // The thread starts last because `run` reads every field set above; starting it earlier would
    // race with the constructor.
    thread = std::thread([this] { run(); });
}

X11Session::~X11Session()
{
    // `stopping` alone cannot end `xcb_wait_for_event`, so `wake` sends an event to unblock it
    // before the join; the connection is closed only after the thread has finished with it.
    stopping = true;
    wake();
    if (thread.joinable())
        thread.join();
    xcb_disconnect(conn);
}

// Finds which modifier bits (Mod1 to Mod5, rows 3 to 7 of the server's modifier map) carry Alt,
// Super and Num_Lock, so grabs and key listeners can use the real bits of this keyboard layout.
void X11Session::readModifierMapping()
{
    Freed<xcb_get_modifier_mapping_reply_t> mapping { xcb_get_modifier_mapping_reply(
        conn, xcb_get_modifier_mapping(conn), nullptr) };
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(conn);
    // If either read fails the previous bits are kept as they were; xcb_key_symbols_free accepts a
    // null table.
    if (!mapping || !symbols) {
        xcb_key_symbols_free(symbols);
        return;
    }
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(mapping.reply);
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 3; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            // The keycodes form a table of 8 rows, one per modifier, each `keycodes_per_modifier`
            // long; zero entries are unused slots.
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            if (code == 0)
                continue;
            // Every column a key has is checked, so a key bound to Alt only in a shifted column
            // still counts.
            for (int column = 0; column < 4; ++column) {
                const xcb_keysym_t symbol = xcb_key_symbols_get_keysym(symbols, code, column);
                const uint16_t bit = uint16_t(1 << modifier);
                if (symbol == 0xFFE9 || symbol == 0xFFEA) // Alt_L, Alt_R
                    modifiers.option = bit;
                else if (symbol == 0xFFEB || symbol == 0xFFEC) // Super_L, Super_R
                    modifiers.command = bit;
                else if (symbol == 0xFF7F) // Num_Lock
                    numLock = bit;
            }
        }
    }
    xcb_key_symbols_free(symbols);
}

// Returns a snapshot: the shared pointer keeps that state alive even after later refreshes replace
// it.
std::shared_ptr<const X11DesktopState> X11Session::state() const
{
    QMutexLocker locker(&stateLock);
    return current;
}

void X11Session::publish(std::shared_ptr<const X11DesktopState> next)
{
    // The swap happens under `stateLock` and the listeners run outside both locks, so a listener
    // can call `state()` or add and remove listeners without deadlocking.
    std::shared_ptr<const X11DesktopState> previous;
    {
        QMutexLocker locker(&stateLock);
        previous = std::exchange(current, next);
    }
    QList<StateListener> listeners;
    {
        QMutexLocker locker(&listenerLock);
        listeners = stateListeners.values();
    }
    for (const StateListener &listener : std::as_const(listeners))
        listener(*previous, *next);
}

void X11Session::noteTimestamp(xcb_timestamp_t time)
{
    // XCB_CURRENT_TIME (0) is never stored, so `lastTimestamp()` keeps the latest real server time
    // seen on a property or key event.
    if (time != XCB_CURRENT_TIME)
        timestamp = time;
}

// One counter serves state, key and pointer listeners, so an id is unique across all three maps
// and `removeListener` can try every map.
quint64 X11Session::addStateListener(StateListener listener)
{
    QMutexLocker locker(&listenerLock);
    stateListeners.insert(nextListener, std::move(listener));
    return nextListener++;
}

quint64 X11Session::addKeyListener(KeyListener listener)
{
    QMutexLocker locker(&listenerLock);
    keyListeners.insert(nextListener, std::move(listener));
    return nextListener++;
}

quint64 X11Session::addPointerListener(PointerListener listener)
{
    QMutexLocker locker(&listenerLock);
    // Raw pointer events are selected only when the first pointer listener arrives, on the root
    // window for all master devices; the mask is one 32-bit word long.
    if (pointerListeners.isEmpty() && xinputOpcode) {
        struct
        {
            xcb_input_event_mask_t head;
            uint32_t mask;
        } request { { XCB_INPUT_DEVICE_ALL_MASTER, 1 },
            XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS };
        // The local struct lays out the request header and its single mask word next to each
        // other, as xi_select_events expects for a mask length of 1.
        xcb_input_xi_select_events(conn, rootWindow, 1, &request.head);
        xcb_flush(conn);
    }
    pointerListeners.insert(nextListener, std::move(listener));
    return nextListener++;
}

void X11Session::removeListener(quint64 id)
{
    QMutexLocker locker(&listenerLock);
    stateListeners.remove(id);
    keyListeners.remove(id);
    // Deselection happens only when this removal empties the pointer map, by sending a zero mask.
    if (pointerListeners.remove(id) && pointerListeners.isEmpty() && xinputOpcode) {
        // Raw pointer events cost a wake-up per movement: nobody listens, so none are asked for.
        struct
        {
            xcb_input_event_mask_t head;
            uint32_t mask;
        } request { { XCB_INPUT_DEVICE_ALL_MASTER, 1 }, 0 };
        xcb_input_xi_select_events(conn, rootWindow, 1, &request.head);
        xcb_flush(conn);
    }
}

// Client messages to the window manager go to the root with substructure redirect and notify
// selected, without propagation, which is how window-manager hints are delivered.
void X11Session::sendRootMessage(xcb_window_t window, X11Atom type, std::array<uint32_t, 5> data)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atoms[type];
    std::memcpy(message.data.data32, data.data(), sizeof(message.data.data32));
    xcb_send_event(conn, 0, rootWindow, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&message));
}

void X11Session::activateWindow(xcb_window_t window)
{
    // Source 2: a pager or taskbar acting for the user, which window managers obey without
    // focus-stealing prevention.
    sendRootMessage(window, X11Atom::_NET_ACTIVE_WINDOW, { 2, lastTimestamp(), 0, 0, 0 });
    xcb_flush(conn);
}

void X11Session::closeWindow(xcb_window_t window)
{
    // The second data word is the source indication 2, the same pager source as in
    // `activateWindow`.
    sendRootMessage(window, X11Atom::_NET_CLOSE_WINDOW, { lastTimestamp(), 2, 0, 0, 0 });
    xcb_flush(conn);
}

void X11Session::iconifyWindow(xcb_window_t window)
{
    // WM_CHANGE_STATE with IconicState asks the window manager to minimize the client window.
    sendRootMessage(window, X11Atom::WM_CHANGE_STATE, { 3 /* IconicState */, 0, 0, 0, 0 });
    xcb_flush(conn);
}

namespace {

uint32_t grabKey(const X11Session::KeyCombination &combination)
{
    // Packs a combination into one map key: keycode in the low byte, modifier bits above it.
    // Example: keycode 38 with modifier bit 0x40 becomes 38 | 0x4000 = 0x4026.
    return uint32_t(combination.keyCode) | uint32_t(combination.modifiers) << 8;
}

} // namespace

// Grabs each combination on the root, once per lock state, and returns false, leaving no new grab
// behind, if the server refuses any of them.
bool X11Session::grabKeys(const QList<KeyCombination> &combinations)
{
    QMutexLocker locker(&grabLock);
    // Each combination is grabbed four times, with neither, one or both of Caps Lock and Num Lock
    // added, so the key still fires while a lock is on.
    const uint16_t locks[] = { 0, XCB_MOD_MASK_LOCK, numLock, uint16_t(XCB_MOD_MASK_LOCK | numLock) };
    QList<KeyCombination> taken;
    QList<xcb_void_cookie_t> cookies;
    for (const KeyCombination &combination : combinations) {
        // A combination this client already holds, or one repeated in the list, sends no new
        // requests.
        if (keyGrabs.value(grabKey(combination)) > 0 || taken.contains(combination))
            continue;
        taken.append(combination);
        for (uint16_t lock : locks) {
            // Checked requests are all sent before any is checked, so the round trips overlap
            // instead of costing one each.
            cookies.append(xcb_grab_key_checked(conn, 0, rootWindow, combination.modifiers | lock, combination.keyCode,
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    bool ok = true;
    for (const xcb_void_cookie_t &cookie : std::as_const(cookies)) {
        if (xcb_generic_error_t *error = xcb_request_check(conn, cookie)) {
            ok = false;
            std::free(error);
        }
    }
    if (!ok) {
        // Another client holds some of them: leave none of the new ones behind (an ungrab only
        // ever releases this client's own grabs, and those already held stay as they were).
        for (const KeyCombination &combination : std::as_const(taken)) {
            for (uint16_t lock : locks)
                xcb_ungrab_key(conn, combination.keyCode, rootWindow, combination.modifiers | lock);
        }
        xcb_flush(conn);
        return false;
    }
    // On success every entry of the list adds one count, including entries already held and
    // repeats, so `ungrabKeys` with the same list brings each count back down.
    for (const KeyCombination &combination : combinations)
        ++keyGrabs[grabKey(combination)];
    return true;
}

// Drops one count per entry and releases the server grabs, for all four lock states, only when a
// key's count reaches 0; entries that were never grabbed are ignored.
void X11Session::ungrabKeys(const QList<KeyCombination> &combinations)
{
    QMutexLocker locker(&grabLock);
    const uint16_t locks[] = { 0, XCB_MOD_MASK_LOCK, numLock, uint16_t(XCB_MOD_MASK_LOCK | numLock) };
    for (const KeyCombination &combination : combinations) {
        const auto found = keyGrabs.find(grabKey(combination));
        if (found == keyGrabs.end())
            continue;
        if (--found.value() > 0)
            continue;
        keyGrabs.erase(found);
        for (uint16_t lock : locks)
            xcb_ungrab_key(conn, combination.keyCode, rootWindow, combination.modifiers | lock);
    }
    xcb_flush(conn);
}

void X11Session::flush()
{
    xcb_flush(conn);
}

// With no event mask, a sent event goes to the client that created the destination window, which
// is this connection, so the message lands in its own queue; `ticket` travels in the first data
// word.
void X11Session::wake(quint64 ticket)
{
    xcb_client_message_event_t message {};
    message.data.data32[0] = uint32_t(ticket);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = wakeWindow;
    message.type = atoms[X11Atom::_SWIVRA_WAKE];
    xcb_send_event(conn, 0, wakeWindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(conn);
}

// Blocks the caller until the session thread has read every event that arrived before this call
// and published the resulting state, or for at most 5 seconds, or until the thread stops.
void X11Session::sync()
{
    quint64 ticket;
    {
        QMutexLocker locker(&syncLock);
        // Tickets rise by one per call; the session thread records the highest ticket seen, so a
        // later wake-up also serves earlier waiters.
        ticket = ++syncRequested;
    }
    wake(ticket);
    QMutexLocker locker(&syncLock);
    const QDeadlineTimer deadline(5000);
    // The loop rechecks after each wake-up, because `syncDone` is shared by all waiters and also
    // signals on shutdown.
    while (syncServed.load() < ticket && !deadline.hasExpired() && !stopping)
        syncDone.wait(&syncLock, deadline);
}

// Maps a changed client property to the dirty bits whose data it affects; 0 means the property is
// not tracked and `handle` ignores it.
uint32_t X11Session::propertyGroup(xcb_atom_t property) const
{
    using A = X11Atom;
    if (property == atoms[A::_NET_WM_NAME] || property == XCB_ATOM_WM_NAME)
        return titleGroup;
    if (property == XCB_ATOM_WM_CLASS)
        return classGroup;
    if (property == atoms[A::_NET_WM_PID])
        return pidGroup;
    // A state change also rereads the window attributes, since WM_STATE changes alongside mapping
    // and unmapping.
    if (property == atoms[A::_NET_WM_STATE] || property == atoms[A::WM_STATE])
        return stateGroup | attributesGroup;
    if (property == atoms[A::_NET_WM_WINDOW_TYPE])
        return typeGroup;
    // A frame change also rereads geometry so the stored position is refreshed together with the
    // new extents.
    if (property == atoms[A::_NET_FRAME_EXTENTS])
        return frameGroup | geometryGroup;
    if (property == atoms[A::_NET_WM_DESKTOP])
        return desktopGroup;
    if (property == atoms[A::_NET_WM_ICON_GEOMETRY])
        return iconGeometryGroup;
    if (property == atoms[A::_GTK_APPLICATION_ID] || property == atoms[A::_KDE_NET_WM_DESKTOP_FILE])
        return applicationIdGroup;
    if (property == atoms[A::_NET_WM_WINDOW_OPACITY])
        return opacityGroup;
    if (property == atoms[A::_NET_WM_STRUT_PARTIAL] || property == atoms[A::_NET_WM_STRUT])
        return strutGroup;
    if (property == XCB_ATOM_WM_TRANSIENT_FOR)
        return transientGroup;
    if (property == atoms[A::_NET_WM_ICON])
        return iconGroup;
    return 0;
}

// Runs on the session thread only; it records what changed in `dirty` and leaves all reading to
// `refresh`, apart from key and pointer events, whose listeners are called at once.
void X11Session::handle(xcb_generic_event_t *event, Dirty &dirty)
{
    // The top bit of response_type marks events sent with SendEvent; masking it lets the `wake`
    // messages and real events share one switch.
    const uint8_t type = event->response_type & 0x7F;
    switch (type) {
    case 0: // an error of a request whose answer nobody waits for: the window is gone or refused
        break;
    case XCB_PROPERTY_NOTIFY: {
        auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
        noteTimestamp(notify->time);
        if (notify->window == rootWindow) {
            if (notify->atom == atoms[X11Atom::_NET_CLIENT_LIST_STACKING])
                dirty.list = true;
            else if (notify->atom == atoms[X11Atom::_NET_ACTIVE_WINDOW])
                dirty.active = true;
            else if (notify->atom == atoms[X11Atom::_NET_CURRENT_DESKTOP])
                dirty.desktop = true;
            else if (notify->atom == atoms[X11Atom::_NET_WORKAREA])
                dirty.workArea = true;
        } else if (const uint32_t group = propertyGroup(notify->atom)) {
            // A client window's tracked properties accumulate bits until the next refresh, so
            // several changes in one batch cost one read.
            dirty.windows[notify->window] |= group;
        }
        break;
    }
    // Configure, map and unmap notifications come from client windows, whose structure events
    // `readWindows` selects when it first sees them.
    case XCB_CONFIGURE_NOTIFY: {
        auto *notify = reinterpret_cast<xcb_configure_notify_event_t *>(event);
        dirty.windows[notify->window] |= geometryGroup;
        break;
    }
    case XCB_MAP_NOTIFY:
        dirty.windows[reinterpret_cast<xcb_map_notify_event_t *>(event)->window] |= attributesGroup | geometryGroup;
        break;
    case XCB_UNMAP_NOTIFY:
        dirty.windows[reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window] |= attributesGroup;
        break;
    case XCB_REPARENT_NOTIFY:
        dirty.windows[reinterpret_cast<xcb_reparent_notify_event_t *>(event)->window] |= geometryGroup;
        break;
    case XCB_DESTROY_NOTIFY:
        dirty.destroyed.insert(reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window);
        break;
    case XCB_CLIENT_MESSAGE: {
        auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
        // Client messages for any other window are ignored; the wake window's ticket is kept as
        // the largest seen, and `run` serves it after the next refresh.
        if (message->window == wakeWindow)
            wakeTicket = std::max<quint64>(wakeTicket, message->data.data32[0]);
        break;
    }
    case XCB_MAPPING_NOTIFY:
        // The keyboard mapping changed, so the Alt, Super and Num_Lock bits are recomputed at
        // once.
        readModifierMapping();
        break;
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
        noteTimestamp(key->time);
        QList<KeyListener> listeners;
        {
            QMutexLocker locker(&listenerLock);
            listeners = keyListeners.values();
        }
        // Listeners receive press or release, keycode, modifier state and the server time.
        for (const KeyListener &listener : std::as_const(listeners))
            listener(type == XCB_KEY_PRESS, key->detail, key->state, key->time);
        break;
    }
    case XCB_GE_GENERIC: {
        auto *generic = reinterpret_cast<xcb_ge_generic_event_t *>(event);
        // XInput 2 events arrive as generic events; only those of the XInput extension found at
        // startup are decoded.
        if (!xinputOpcode || generic->extension != xinputOpcode)
            break;
        int button = -1;
        // Motion is reported as button 0 and a press as its button number; other event types leave
        // -1 and are dropped.
        if (generic->event_type == XCB_INPUT_RAW_MOTION)
            button = 0;
        else if (generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS)
            button = int(reinterpret_cast<xcb_input_raw_button_press_event_t *>(event)->detail);
        if (button < 0)
            break;
        QList<PointerListener> listeners;
        {
            QMutexLocker locker(&listenerLock);
            listeners = pointerListeners.values();
        }
        for (const PointerListener &listener : std::as_const(listeners))
            listener(button);
        break;
    }
    default:
        // RandR event codes start at the extension's first_event, so screen changes and CRTC or
        // output notifications are recognised by offset and only mark the monitors dirty.
        if (randrEventBase
            && (type == randrEventBase + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == randrEventBase + XCB_RANDR_NOTIFY))
            dirty.monitors = true;
        break;
    }
}

// The order refresh, serve sync tickets, then wait is what makes `sync` correct: a ticket is
// served only after the events before it have been turned into published state.
void X11Session::run()
{
    Dirty dirty;
    while (!stopping) {
        refresh(dirty);
        {
            QMutexLocker locker(&syncLock);
            // A ticket's wake-up came after every event that preceded the request: all are read.
            if (syncServed.load() < wakeTicket) {
                syncServed = wakeTicket;
                syncDone.wakeAll();
            }
        }
        // One blocking read is followed by draining everything already queued, so a burst of
        // events leads to a single refresh.
        xcb_generic_event_t *event = xcb_wait_for_event(conn);
        if (!event)
            break; // the connection broke
        handle(event, dirty);
        std::free(event);
        while ((event = xcb_poll_for_event(conn))) {
            handle(event, dirty);
            std::free(event);
        }
    }
    // Whether the loop ends by request or because the connection broke, waiting `sync` callers are
    // released.
    QMutexLocker locker(&syncLock);
    stopping = true;
    syncDone.wakeAll();
}

// Does nothing when no bit is set; otherwise builds the next state from a copy of the current one,
// sending all root property requests before collecting any reply.
void X11Session::refresh(Dirty &dirty)
{
    const bool anything = dirty.list || dirty.active || dirty.desktop || dirty.workArea || dirty.monitors
        || !dirty.windows.isEmpty() || !dirty.destroyed.isEmpty();
    if (!anything)
        return;
    auto next = std::make_shared<X11DesktopState>(*state());
    using A = X11Atom;

    xcb_get_property_cookie_t listCookie {}, activeCookie {}, desktopCookie {}, workAreaCookie {};
    if (dirty.list)
        listCookie
            = X11Property::request(conn, rootWindow, atoms[A::_NET_CLIENT_LIST_STACKING], 4 * 65536, XCB_ATOM_WINDOW);
    if (dirty.active)
        activeCookie = X11Property::request(conn, rootWindow, atoms[A::_NET_ACTIVE_WINDOW], 4, XCB_ATOM_WINDOW);
    // The current desktop and the work area are always read together, because the work area is
    // chosen by the current desktop.
    if (dirty.desktop || dirty.workArea)
        desktopCookie = X11Property::request(conn, rootWindow, atoms[A::_NET_CURRENT_DESKTOP], 4, XCB_ATOM_CARDINAL);
    if (dirty.workArea || dirty.desktop)
        workAreaCookie = X11Property::request(conn, rootWindow, atoms[A::_NET_WORKAREA], 4 * 4 * 64, XCB_ATOM_CARDINAL);
    if (dirty.monitors)
        readMonitors(*next);

    QHash<xcb_window_t, uint32_t> toRead = dirty.windows;
    // The stacking list runs bottom to top, so it is walked backwards to get front to back; zeros
    // and repeated ids are skipped.
    if (dirty.list) {
        const auto value = X11Property::collect(conn, listCookie);
        next->listReadable = value.has_value();
        const QList<uint32_t> bottomToTop = X11Property::cardinals(value);
        QList<xcb_window_t> order;
        order.reserve(bottomToTop.size());
        QSet<xcb_window_t> listed;
        for (auto it = bottomToTop.crbegin(); it != bottomToTop.crend(); ++it) {
            if (*it == 0 || listed.contains(*it))
                continue;
            listed.insert(*it);
            order.append(*it);
            // A window first seen in the list is read in full.
            if (!next->windows.contains(*it))
                toRead[*it] = allGroups;
        }
        // Windows no longer listed are dropped from the state, along with all of their data.
        for (auto it = next->windows.begin(); it != next->windows.end();) {
            if (!listed.contains(it.key()))
                it = next->windows.erase(it);
            else
                ++it;
        }
        next->frontToBack = order;
    }
    if (dirty.active)
        next->activeWindow = X11Property::firstCardinal(X11Property::collect(conn, activeCookie)).value_or(0);
    if (dirty.desktop || dirty.workArea) {
        next->currentDesktop = X11Property::firstCardinal(X11Property::collect(conn, desktopCookie)).value_or(0);
        const QList<uint32_t> areas = X11Property::cardinals(X11Property::collect(conn, workAreaCookie));
        // The work area property holds four values per desktop. Example: desktop 2 starts at index
        // 8 and needs at least 12 values; a shorter list falls back to the first desktop's area,
        // and fewer than 4 values clear it.
        const qsizetype at = qsizetype(next->currentDesktop) * 4;
        if (at + 4 <= areas.size())
            next->workArea = QRect(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3]));
        else if (areas.size() >= 4)
            next->workArea = QRect(int(areas[0]), int(areas[1]), int(areas[2]), int(areas[3]));
        else
            next->workArea.reset();
    }
    // Destroyed windows are removed after the list step, so a stale list read in the same batch
    // cannot bring them back.
    for (xcb_window_t gone : std::as_const(dirty.destroyed)) {
        next->windows.remove(gone);
        next->frontToBack.removeAll(gone);
        toRead.remove(gone);
    }
    // Only windows on the list are read: property changes of windows the manager does not
    // manage (or no longer does) cost nothing.
    for (auto it = toRead.begin(); it != toRead.end();) {
        // When the list was not reread, `frontToBack` is the previous state's order, so this test
        // uses the last known list.
        if (!next->frontToBack.contains(it.key()))
            it = toRead.erase(it);
        else
            ++it;
    }
    readWindows(*next, toRead);
    // The dirty bits are cleared before icons are read and the state is published; events that
    // arrive meanwhile go into the next batch.
    dirty = Dirty { false, false, false, false, false, {}, {} };
    readIcons(*next);
    publish(std::move(next));
}

// Rereads the root size and the monitor list; if RandR is missing, fails or reports only
// zero-sized monitors, the whole root becomes one primary monitor.
void X11Session::readMonitors(X11DesktopState &next)
{
    Freed<xcb_get_geometry_reply_t> root { xcb_get_geometry_reply(conn, xcb_get_geometry(conn, rootWindow), nullptr) };
    if (root)
        next.rootRect = QRect(0, 0, root->width, root->height);
    next.monitors.clear();
    if (randrEventBase) {
        Freed<xcb_randr_get_monitors_reply_t> reply { xcb_randr_get_monitors_reply(
            conn, xcb_randr_get_monitors(conn, rootWindow, 1), nullptr) };
        if (reply) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.reply); it.rem;
                 xcb_randr_monitor_info_next(&it)) {
                if (it.data->width == 0 || it.data->height == 0)
                    continue;
                next.monitors.append(X11Monitor {
                    QRect(it.data->x, it.data->y, it.data->width, it.data->height), bool(it.data->primary) });
            }
        }
    }
    if (next.monitors.isEmpty())
        next.monitors.append(X11Monitor { next.rootRect, true });
}

// Reads the named property groups of each window in two passes: every request for every window is
// sent first, then replies are collected in the same order, so the reads cost roughly one round
// trip in all.
void X11Session::readWindows(X11DesktopState &next, const QHash<xcb_window_t, uint32_t> &which)
{
    if (which.isEmpty())
        return;
    using A = X11Atom;
    struct Pending
    {
        xcb_window_t window = 0;
        uint32_t groups = 0;
        xcb_get_property_cookie_t netName {}, name {}, wmClass {}, pid {}, state {}, type {}, frame {}, desktop {},
            iconGeometry {}, gtkId {}, kdeFile {}, opacity {}, strutPartial {}, strut {}, transient {};
        xcb_get_geometry_cookie_t geometry {};
        xcb_translate_coordinates_cookie_t origin {};
        xcb_get_window_attributes_cookie_t attributes {};
        xcb_res_query_client_ids_cookie_t owner {};
    };
    QList<Pending> pending;
    pending.reserve(which.size());
    const uint32_t clientMask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    for (auto it = which.cbegin(); it != which.cend(); ++it) {
        Pending p;
        p.window = it.key();
        p.groups = it.value();
        const xcb_window_t w = p.window;
        const bool isNew = !next.windows.contains(w);
        // A window not yet in the state gets every group read, and its property and structure
        // events are selected so later changes reach `handle`.
        if (isNew) {
            p.groups = allGroups;
            xcb_change_window_attributes(conn, w, XCB_CW_EVENT_MASK, &clientMask);
        }
        if (p.groups & titleGroup) {
            p.netName = X11Property::request(conn, w, atoms[A::_NET_WM_NAME], X11Property::titleByteCap);
            p.name = X11Property::request(conn, w, XCB_ATOM_WM_NAME, X11Property::titleByteCap);
        }
        if (p.groups & classGroup)
            p.wmClass = X11Property::request(conn, w, XCB_ATOM_WM_CLASS, 1024, XCB_ATOM_STRING);
        if (p.groups & pidGroup) {
            p.pid = X11Property::request(conn, w, atoms[A::_NET_WM_PID], 4, XCB_ATOM_CARDINAL);
            if (hasRes) {
                xcb_res_client_id_spec_t spec { w, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID };
                p.owner = xcb_res_query_client_ids(conn, 1, &spec);
            }
        }
        if (p.groups & stateGroup)
            p.state = X11Property::request(conn, w, atoms[A::_NET_WM_STATE], 4 * 32, XCB_ATOM_ATOM);
        if (p.groups & typeGroup)
            p.type = X11Property::request(conn, w, atoms[A::_NET_WM_WINDOW_TYPE], 4 * 16, XCB_ATOM_ATOM);
        if (p.groups & frameGroup)
            p.frame = X11Property::request(conn, w, atoms[A::_NET_FRAME_EXTENTS], 16, XCB_ATOM_CARDINAL);
        if (p.groups & desktopGroup)
            p.desktop = X11Property::request(conn, w, atoms[A::_NET_WM_DESKTOP], 4, XCB_ATOM_CARDINAL);
        if (p.groups & iconGeometryGroup)
            p.iconGeometry = X11Property::request(conn, w, atoms[A::_NET_WM_ICON_GEOMETRY], 16, XCB_ATOM_CARDINAL);
        if (p.groups & applicationIdGroup) {
            p.gtkId = X11Property::request(conn, w, atoms[A::_GTK_APPLICATION_ID], 512);
            p.kdeFile = X11Property::request(conn, w, atoms[A::_KDE_NET_WM_DESKTOP_FILE], 512);
        }
        if (p.groups & opacityGroup)
            p.opacity = X11Property::request(conn, w, atoms[A::_NET_WM_WINDOW_OPACITY], 4, XCB_ATOM_CARDINAL);
        if (p.groups & strutGroup) {
            p.strutPartial = X11Property::request(conn, w, atoms[A::_NET_WM_STRUT_PARTIAL], 48, XCB_ATOM_CARDINAL);
            p.strut = X11Property::request(conn, w, atoms[A::_NET_WM_STRUT], 16, XCB_ATOM_CARDINAL);
        }
        if (p.groups & transientGroup)
            p.transient = X11Property::request(conn, w, XCB_ATOM_WM_TRANSIENT_FOR, 4, XCB_ATOM_WINDOW);
        if (p.groups & geometryGroup) {
            p.geometry = xcb_get_geometry(conn, w);
            p.origin = xcb_translate_coordinates(conn, w, rootWindow, 0, 0);
        }
        if (p.groups & attributesGroup)
            p.attributes = xcb_get_window_attributes(conn, w);
        if (p.groups & iconGroup) {
            // Read again later (readIcons), after the list is published.
        }
        pending.append(p);
    }
    const xcb_atom_t utf8 = atoms[A::UTF8_STRING], compound = atoms[A::COMPOUND_TEXT];
    // Each record starts from the window's previous data, so groups that are not reread keep their
    // old values.
    for (const Pending &p : std::as_const(pending)) {
        bool gone = false;
        X11WindowRecord record = next.windows.value(p.window);
        record.window = p.window;
        // The EWMH name wins; WM_NAME is the fallback, and an empty title is stored when neither
        // can be read as text.
        if (p.groups & titleGroup) {
            const auto netName = X11Property::collect(conn, p.netName, &gone);
            const auto name = X11Property::collect(conn, p.name, &gone);
            record.title = X11Property::text(netName, utf8, compound)
                               .value_or(X11Property::text(name, utf8, compound).value_or(QString()));
        }
        if (p.groups & classGroup) {
            // WM_CLASS holds two strings, instance first and class second; missing parts become
            // empty strings.
            const QList<QString> parts = X11Property::stringList(X11Property::collect(conn, p.wmClass, &gone));
            record.instanceName = parts.value(0);
            record.className = parts.value(1);
        }
        if (p.groups & pidGroup) {
            const auto claimed = X11Property::firstCardinal(X11Property::collect(conn, p.pid, &gone));
            std::optional<qint32> known;
            if (hasRes) {
                Freed<xcb_res_query_client_ids_reply_t> reply { xcb_res_query_client_ids_reply(
                    conn, p.owner, nullptr) };
                if (reply) {
                    for (auto it = xcb_res_query_client_ids_ids_iterator(reply.reply); it.rem;
                         xcb_res_client_id_value_next(&it)) {
                        if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && it.data->length >= 4)
                            known = qint32(*xcb_res_client_id_value_value(it.data));
                    }
                }
            }
            // Order of trust: the process id the X server reports for the owning client, then the
            // window's own claim if /proc shows that process belongs to this user, then
            // `standInPid`.
            if (known && *known > 0)
                record.pid = *known;
            else if (claimed && ownedByThisUser(qint32(*claimed)))
                record.pid = qint32(*claimed);
            else
                record.pid = standInPid(p.window);
        }
        if (p.groups & stateGroup) {
            const QList<uint32_t> states = X11Property::cardinals(X11Property::collect(conn, p.state, &gone));
            record.hidden = states.contains(atoms[A::_NET_WM_STATE_HIDDEN]);
            record.skipTaskbar = states.contains(atoms[A::_NET_WM_STATE_SKIP_TASKBAR]);
            record.modal = states.contains(atoms[A::_NET_WM_STATE_MODAL]);
        }
        if (p.groups & (typeGroup | transientGroup)) {
            QList<uint32_t> types;
            if (p.groups & typeGroup)
                types = X11Property::cardinals(X11Property::collect(conn, p.type, &gone));
            if (p.groups & transientGroup)
                record.transientFor
                    = X11Property::firstCardinal(X11Property::collect(conn, p.transient, &gone)).value_or(0);
            if (p.groups & typeGroup) {
                // The default is dialog for a transient window and normal otherwise; when only the
                // type group is dirty, `transientFor` is the value kept from the previous read.
                record.kind = record.transientFor ? X11WindowRecord::Kind::dialog : X11WindowRecord::Kind::normal;
                // The first type this backend knows wins, as the hint's order of preference says.
                for (uint32_t type : std::as_const(types)) {
                    using K = X11WindowRecord::Kind;
                    std::optional<K> kind;
                    if (type == atoms[A::_NET_WM_WINDOW_TYPE_NORMAL])
                        kind = K::normal;
                    else if (type == atoms[A::_NET_WM_WINDOW_TYPE_DIALOG])
                        kind = K::dialog;
                    else if (type == atoms[A::_NET_WM_WINDOW_TYPE_UTILITY]
                        || type == atoms[A::_NET_WM_WINDOW_TYPE_TOOLBAR] || type == atoms[A::_NET_WM_WINDOW_TYPE_MENU])
                        kind = K::floating;
                    else if (type == atoms[A::_NET_WM_WINDOW_TYPE_DOCK])
                        kind = K::dock;
                    else if (type == atoms[A::_NET_WM_WINDOW_TYPE_DESKTOP])
                        kind = K::desktop;
                    else if (type == atoms[A::_NET_WM_WINDOW_TYPE_SPLASH]
                        || type == atoms[A::_NET_WM_WINDOW_TYPE_NOTIFICATION])
                        kind = K::transient;
                    if (kind) {
                        record.kind = *kind;
                        break;
                    }
                }
            }
        }
        if (p.groups & frameGroup) {
            const QList<uint32_t> extents = X11Property::cardinals(X11Property::collect(conn, p.frame, &gone));
            // The property's order is left, right, top, bottom, while QMargins takes left, top,
            // right, bottom, hence indices 0, 2, 1, 3; any value of 4096 or more discards all
            // four.
            record.frameExtents = extents.size() >= 4 && extents[0] < 4096 && extents[1] < 4096 && extents[2] < 4096
                    && extents[3] < 4096
                ? QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]))
                : QMargins();
        }
        if (p.groups & desktopGroup)
            record.desktop = X11Property::firstCardinal(X11Property::collect(conn, p.desktop, &gone));
        if (p.groups & iconGeometryGroup) {
            const QList<uint32_t> g = X11Property::cardinals(X11Property::collect(conn, p.iconGeometry, &gone));
            // Accepts the rectangle only with positive width and height and all four values below
            // 65536, otherwise clears it.
            if (g.size() >= 4 && g[2] > 0 && g[3] > 0 && g[2] < 65536 && g[3] < 65536 && g[0] < 65536 && g[1] < 65536)
                record.iconGeometry = QRect(int(g[0]), int(g[1]), int(g[2]), int(g[3]));
            else
                record.iconGeometry.reset();
        }
        if (p.groups & applicationIdGroup) {
            record.gtkApplicationId
                = X11Property::text(X11Property::collect(conn, p.gtkId, &gone), utf8, compound).value_or(QString());
            record.kdeDesktopFile
                = X11Property::text(X11Property::collect(conn, p.kdeFile, &gone), utf8, compound).value_or(QString());
        }
        if (p.groups & opacityGroup) {
            const auto opacity = X11Property::firstCardinal(X11Property::collect(conn, p.opacity, &gone));
            // Opacity is stored as a fraction of 0xFFFFFFFF. Example: 0x7FFFFFFF gives about 0.5;
            // a missing property gives no value.
            record.opacity = opacity ? std::optional<double>(double(*opacity) / 0xFFFFFFFFu) : std::nullopt;
        }
        if (p.groups & strutGroup) {
            QList<uint32_t> partial = X11Property::cardinals(X11Property::collect(conn, p.strutPartial, &gone));
            const QList<uint32_t> plain = X11Property::cardinals(X11Property::collect(conn, p.strut, &gone));
            // The partial strut's 12 values are used when present; a plain 4-value strut is
            // widened with start and end pairs spanning 0 to 0xFFFFFFFF, so it covers the whole of
            // each edge.
            if (partial.size() >= 12)
                record.strut = partial.first(12);
            else if (plain.size() >= 4)
                record.strut
                    = plain.first(4) + QList<uint32_t> { 0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF };
            else
                record.strut.clear();
        }
        // Size comes from GetGeometry and position from translating the window's origin into root
        // coordinates; if either reply is missing, the window is treated as gone.
        if (p.groups & geometryGroup) {
            xcb_generic_error_t *error = nullptr;
            Freed<xcb_get_geometry_reply_t> geometry { xcb_get_geometry_reply(conn, p.geometry, &error) };
            std::free(error);
            Freed<xcb_translate_coordinates_reply_t> origin { xcb_translate_coordinates_reply(conn, p.origin, &error) };
            if (error) {
                // Only a BadWindow error marks the window as destroyed; other errors leave the
                // flag as it was.
                gone = gone || error->error_code == XCB_WINDOW;
                std::free(error);
            }
            if (geometry && origin)
                record.clientRect = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
            else
                gone = true;
        }
        if (p.groups & attributesGroup) {
            xcb_generic_error_t *error = nullptr;
            Freed<xcb_get_window_attributes_reply_t> attributes { xcb_get_window_attributes_reply(
                conn, p.attributes, &error) };
            if (error) {
                gone = gone || error->error_code == XCB_WINDOW;
                std::free(error);
            }
            // A window whose attributes cannot be read counts as not viewable.
            record.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        }
        if (p.groups & iconGroup) {
            // Clearing the read flag makes `readIcons` fetch the icon again in this same refresh.
            record.iconRead = false;
            record.icon = QImage();
        }
        // A window found gone during any read leaves the state entirely rather than keeping
        // partial data.
        if (gone) {
            next.windows.remove(p.window);
            next.frontToBack.removeAll(p.window);
        } else {
            next.windows.insert(p.window, record);
        }
    }
}

void X11Session::readIcons(X11DesktopState &next)
{
    // Icons are large and seldom change: read only for windows that have none yet, one window per
    // application group at most once, all requests of the round sent together.
    QList<std::pair<xcb_window_t, xcb_get_property_cookie_t>> cookies;
    for (auto it = next.windows.cbegin(); it != next.windows.cend(); ++it) {
        // Every window whose icon is unread gets a request here, including new windows, since they
        // start unread.
        if (!it->iconRead)
            cookies.append({ it.key(),
                X11Property::request(
                    conn, it.key(), atoms[X11Atom::_NET_WM_ICON], X11Property::iconByteCap, XCB_ATOM_CARDINAL) });
    }
    for (const auto &[window, cookie] : std::as_const(cookies)) {
        const auto value = X11Property::collect(conn, cookie);
        auto found = next.windows.find(window);
        // A window absent from the state by now is skipped, and its reply is collected and
        // dropped.
        if (found == next.windows.end())
            continue;
        found->icon = X11Property::icon(value);
        found->iconRead = true;
    }
}

} // namespace swivra
