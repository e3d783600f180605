#pragma once

#include "platform/EventTap.h"
#include "platform/KeyEvent.h"

#include <functional>
#include <memory>

namespace swivra {

// Port: taps on the session's keyboard events — seeing every key-down and modifier change before
// the frontmost application does, with the power to stop an event there.
class EventTapHost
{
public:
    // Decides about one event: `swallow` stops it, `pass` lets it go on unchanged. For the
    // tap-disabled events the answer is ignored.
    using Callback = std::function<KeyEventDisposition(const KeyEvent &)>;

    virtual ~EventTapHost() = default;

    // Installs a tap at the head of the session's event chain for key-down and flags-changed
    // events (key-up events are not tapped); it starts enabled. Main thread only.
    //
    // The callback runs on the main thread, synchronously for each event, in the order the events
    // happen; the event waits for its answer, so the callback must return at once. When it takes
    // too long, or on some user input, the platform disables the tap and tells the callback with a
    // `tapDisabledByTimeout` or `tapDisabledByUserInput` event; the tap stays off until
    // `setEnabled(true)`. Events of other types may reach the callback as `other`.
    //
    // Answers null when the platform refuses the tap (no permission to watch input, or no tap
    // facility at all).
    virtual std::unique_ptr<EventTap> createSessionKeyTap(Callback callback) = 0;
};

} // namespace swivra
