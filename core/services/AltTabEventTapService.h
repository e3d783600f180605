#pragma once

#include "core/async/LifetimeGuard.h"
#include "core/async/Scheduler.h"
#include "core/services/AltTabTapAction.h"
#include "core/services/AltTabTapFailureReason.h"
#include "core/services/TapSharedState.h"
#include "platform/KeyEvent.h"

#include <QMutex>
#include <functional>
#include <memory>
#include <optional>

namespace swivra {

class EventTap;
class EventTapHost;
class Permissions;

// Turns raw key events into switcher actions through a session-wide keyboard tap: Option-Tab and
// Option-Shift-Tab anywhere, and while a switcher session is active the keys that drive it.
// Events it interprets are swallowed, all others pass on unchanged. Each recognised key reaches
// the action handler on the main thread, after the tap's callback has returned, in key order.
//
// Main thread, except `updateSwitcherState`, which any thread may call. The ports and the
// scheduler must outlive the service.
class AltTabEventTapService
{
public:
    using ActionHandler = std::function<void(AltTabTapAction)>;

    AltTabEventTapService(EventTapHost &host, Permissions &permissions, Scheduler &scheduler);
    // Removes the tap.
    ~AltTabEventTapService();
    AltTabEventTapService(const AltTabEventTapService &) = delete;
    AltTabEventTapService &operator=(const AltTabEventTapService &) = delete;

    void setActionHandler(ActionHandler handler);

    // Installs the tap unless it runs already; true when it runs afterwards. Without the
    // accessibility permission, or when the platform refuses the tap, answers false and says why
    // in lastFailureReason().
    bool start();
    // Removes the tap and ends any session; lastFailureReason() keeps its value.
    void stop();

    // A switcher session opened or closed by any route. Ignored while the tap is not running.
    void updateSwitcherState(bool isActive, bool isOptionHeldSession);

    bool isRunning() const { return running; }
    std::optional<AltTabTapFailureReason> lastFailureReason() const { return failureReason; }

    // The decision about one tapped event, with the flag changes and the actions it sends.
    static KeyEventDisposition handleTapEvent(TapSharedState *shared, const KeyEvent &event);

private:
    void removeTap();

    EventTapHost &host;
    Permissions &permissions;
    Scheduler &scheduler;
    bool running = false;
    std::optional<AltTabTapFailureReason> failureReason;
    std::unique_ptr<EventTap> tap;
    // Guards the pointer `sharedState` itself, which updateSwitcherState reads from any thread.
    mutable QMutex sharedStateLock;
    std::shared_ptr<TapSharedState> sharedState;
    ActionHandler actionHandler;
    // Forwarded actions watch it: once the service is gone they do nothing.
    LifetimeGuard lifetime;
};

} // namespace swivra
