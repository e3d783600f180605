#pragma once

#include "platform/KeyEvent.h"
#include "platform/PointerEvent.h"
#include "platform/Subscription.h"

#include <functional>

namespace swivra {

// Port: watching input without a tap. Global monitors see events going to other applications and
// can only watch them; whether they also see events going to this application's own windows
// depends on the platform, so consumers must work either way. The local monitor sees key events
// going to this application's own windows, before they are handled, and may consume them.
//
// Monitors are added and removed on the main thread; handlers run on the main thread, in event
// order. Removing a monitor (cancelling its Subscription) stops its handler at once. Adding a
// monitor cannot fail in a way the caller could act on: without permission a global monitor
// simply sees nothing.
class EventMonitors
{
public:
    virtual ~EventMonitors() = default;

    // Pointer movement anywhere (`PointerEvent::Type::moved`). Arrives at a high rate: handlers keep
    // their work small.
    virtual Subscription addGlobalPointerMovedMonitor(std::function<void(const PointerEvent &)> handler) = 0;
    // Left and right mouse-button presses anywhere.
    virtual Subscription addGlobalMouseDownMonitor(std::function<void(const PointerEvent &)> handler) = 0;
    // Key-down events addressed to this application. Answering `swallow` consumes the event (no
    // window of this application sees it); `pass` lets it continue unchanged.
    virtual Subscription addLocalKeyDownMonitor(std::function<KeyEventDisposition(const KeyEvent &)> handler) = 0;
};

} // namespace swivra
