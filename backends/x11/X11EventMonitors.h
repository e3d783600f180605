#pragma once

#include "platform/EventMonitors.h"

#include <QHash>
#include <QMutex>
#include <atomic>
#include <memory>

class QObject;

namespace swivra {

class Scheduler;
class X11Displays;
class X11Session;

// Global monitors from the XInput 2 raw pointer events of every device (asked for only while a
// monitor exists, so an idle desktop costs nothing); a burst of motion becomes one pointer read
// and one call per turn of the main thread. The local key monitor filters the key presses Qt
// delivers to this application's own windows.
class X11EventMonitors final : public EventMonitors
{
public:
    X11EventMonitors(X11Session &session, X11Displays &displays, Scheduler &scheduler);
    ~X11EventMonitors() override;

    Subscription addGlobalPointerMovedMonitor(std::function<void(const PointerEvent &)> handler) override;
    Subscription addGlobalMouseDownMonitor(std::function<void(const PointerEvent &)> handler) override;
    Subscription addLocalKeyDownMonitor(std::function<KeyEventDisposition(const KeyEvent &)> handler) override;

    // What the local filter does with one key press of this application (the Qt event's native
    // scan code and modifiers); public for the filter object.
    KeyEventDisposition deliverLocalKey(quint32 nativeScanCode, quint32 nativeModifiers);

private:
    enum class Kind { moved, mouseDown };
    Subscription add(Kind kind, std::function<void(const PointerEvent &)> handler);
    void pointerEvent(int button);
    void deliver(PointerEvent event, Kind kind);

    X11Session &session;
    X11Displays &displays;
    Scheduler &scheduler;
    QMutex lock;
    quint64 nextId = 1;
    QHash<quint64, std::pair<Kind, std::function<void(const PointerEvent &)>>> pointerHandlers;
    QHash<quint64, std::function<KeyEventDisposition(const KeyEvent &)>> keyHandlers;
    quint64 listenerId = 0;
    std::atomic<bool> motionQueued { false };
    std::unique_ptr<QObject> keyFilter;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace swivra
