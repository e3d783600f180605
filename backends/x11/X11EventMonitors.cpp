/*
 * Turns the session's raw pointer notifications into pointer-moved and mouse-down callbacks on the
 * main thread, and turns this application's own Qt key presses into key-down callbacks. Handlers
 * of both sorts live in hash tables guarded by one mutex, keyed by ids from a shared counter, so a
 * larger id means a newer subscription. The session listener is added with the first pointer
 * handler and removed with the last; the Qt event filter is installed with the first key handler
 * and is removed only in the destructor. Posted tasks hold a weak pointer to the alive flag and do
 * nothing once it no longer exists.
 */
#include "backends/x11/X11EventMonitors.h"

#include "backends/x11/X11Displays.h"
#include "backends/x11/X11KeyTranslation.h"
#include "backends/x11/X11Session.h"
#include "core/async/Scheduler.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>

namespace swivra {

namespace {

class LocalKeyFilter final : public QObject
{
public:
    explicit LocalKeyFilter(X11EventMonitors &monitors)
        : monitors(monitors)
    { }

    // Only key presses are examined; returning true stops Qt from delivering a press a handler
    // swallowed, and every other event goes through the base filter.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            return monitors.deliverLocalKey(key->nativeScanCode(), key->nativeModifiers())
                == KeyEventDisposition::swallow;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    X11EventMonitors &monitors;
};

} // namespace

X11EventMonitors::X11EventMonitors(X11Session &session, X11Displays &displays, Scheduler &scheduler)
    : session(session)
    , displays(displays)
    , scheduler(scheduler)
{ }

// Detaches from the session and from Qt so neither keeps calling into this object after it is
// destroyed.
X11EventMonitors::~X11EventMonitors()
{
    *alive = false;
    if (listenerId)
        session.removeListener(listenerId);
    if (keyFilter && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(keyFilter.get());
}

Subscription X11EventMonitors::add(Kind kind, std::function<void(const PointerEvent &)> handler)
{
    QMutexLocker locker(&lock);
    const quint64 id = nextId++;
    pointerHandlers.insert(id, { kind, std::move(handler) });
    // The first pointer handler registers the session listener; the mutex is released around the
    // call into the session and taken again before the id is stored.
    if (!listenerId) {
        locker.unlock();
        const quint64 listener = session.addPointerListener([this](int button) { pointerEvent(button); });
        locker.relock();
        listenerId = listener;
    }
    // Unsubscribing removes the handler; when it was the last one, listenerId is reset to 0 under
    // the lock and the listener is removed after unlocking, so a later add registers a fresh
    // listener.
    return Subscription([this, id] {
        QMutexLocker locker(&lock);
        pointerHandlers.remove(id);
        if (pointerHandlers.isEmpty() && listenerId) {
            const quint64 listener = std::exchange(listenerId, 0);
            locker.unlock();
            session.removeListener(listener);
        }
    });
}

Subscription X11EventMonitors::addGlobalPointerMovedMonitor(std::function<void(const PointerEvent &)> handler)
{
    return add(Kind::moved, std::move(handler));
}

Subscription X11EventMonitors::addGlobalMouseDownMonitor(std::function<void(const PointerEvent &)> handler)
{
    return add(Kind::mouseDown, std::move(handler));
}

void X11EventMonitors::pointerEvent(int button)
{
    // On the session's thread. Motion is coalesced: one read of the pointer per main-thread turn.
    if (button == 0) {
        // exchange returns the previous value: while a read is already queued, further motion adds
        // nothing; the task clears the flag before reading, so motion arriving after that queues
        // one more read.
        if (motionQueued.exchange(true))
            return;
        scheduler.post([this, alive = std::weak_ptr<bool>(alive)] {
            if (!alive.lock())
                return;
            motionQueued = false;
            deliver(
                PointerEvent { PointerEvent::Type::moved, displays.pointerLocation(), displays.currentModifierFlags() },
                Kind::moved);
        });
        return;
    }
    // Only buttons 1 and 3 become mouse-down events, left and right; any other button number is
    // dropped.
    if (button != 1 && button != 3)
        return;
    const auto type = button == 1 ? PointerEvent::Type::leftMouseDown : PointerEvent::Type::rightMouseDown;
    scheduler.post([this, type, alive = std::weak_ptr<bool>(alive)] {
        if (alive.lock())
            deliver(
                PointerEvent { type, displays.pointerLocation(), displays.currentModifierFlags() }, Kind::mouseDown);
    });
}

void X11EventMonitors::deliver(PointerEvent event, Kind kind)
{
    // Ids are copied under the lock and each is looked up again before its call, which runs
    // unlocked, so a handler may unsubscribe itself or others; sorted ascending, the oldest
    // handler is called first.
    QList<quint64> ids;
    {
        QMutexLocker locker(&lock);
        ids = pointerHandlers.keys();
    }
    std::sort(ids.begin(), ids.end());
    for (quint64 id : std::as_const(ids)) {
        std::function<void(const PointerEvent &)> handler;
        {
            QMutexLocker locker(&lock);
            const auto found = pointerHandlers.constFind(id);
            // Both kinds share one table, so a handler of the other kind, or one removed since the
            // copy was taken, is skipped.
            if (found == pointerHandlers.cend() || found->first != kind)
                continue;
            handler = found->second;
        }
        handler(event);
    }
}

Subscription X11EventMonitors::addLocalKeyDownMonitor(std::function<KeyEventDisposition(const KeyEvent &)> handler)
{
    QMutexLocker locker(&lock);
    const quint64 id = nextId++;
    keyHandlers.insert(id, std::move(handler));
    // Without a QCoreApplication the handler is still stored but no filter is installed; a later
    // subscription installs it once an application exists.
    if (!keyFilter && QCoreApplication::instance()) {
        keyFilter = std::make_unique<LocalKeyFilter>(*this);
        QCoreApplication::instance()->installEventFilter(keyFilter.get());
    }
    return Subscription([this, id] {
        QMutexLocker locker(&lock);
        keyHandlers.remove(id);
    });
}

KeyEventDisposition X11EventMonitors::deliverLocalKey(quint32 nativeScanCode, quint32 nativeModifiers)
{
    // The lookup uses the low 8 bits, so any code above 255 passes unconditionally; for example
    // 279 is not treated as X code 23.
    const auto code = X11KeyTranslation::keyCode(uint8_t(nativeScanCode));
    if (!code || nativeScanCode > 255)
        return KeyEventDisposition::pass;
    const KeyEvent event { KeyEventType::keyDown, *code,
        X11KeyTranslation::modifierFlags(uint16_t(nativeModifiers), session.modifierBits()) };
    QList<quint64> ids;
    {
        QMutexLocker locker(&lock);
        ids = keyHandlers.keys();
    }
    // Newest first, by descending id; the first handler that swallows ends the walk, and the press
    // is then swallowed.
    std::sort(ids.begin(), ids.end(), std::greater<>());
    for (quint64 id : std::as_const(ids)) {
        std::function<KeyEventDisposition(const KeyEvent &)> handler;
        {
            QMutexLocker locker(&lock);
            handler = keyHandlers.value(id);
        }
        if (handler && handler(event) == KeyEventDisposition::swallow)
            return KeyEventDisposition::swallow;
    }
    return KeyEventDisposition::pass;
}

} // namespace swivra
