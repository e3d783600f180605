#pragma once

#include "core/services/AltTabTapAction.h"

#include <QMutex>
#include <functional>

namespace swivra {

class EventTap;

// What the switcher tap's callback shares with its service: the session flags, which the service
// also sets from elsewhere, and the way actions travel to the main thread. The callback holds a
// reference of its own, so the state lives as long as the tap can call.
struct TapSharedState
{
    struct MutableState
    {
        bool isSwitcherActive = false;
        // The session was opened by Option-Tab and ends when Option is released.
        bool isOptionHeldSession = false;
        // The installed tap, to switch it back on when the platform switched it off; null when none.
        EventTap *tapPort = nullptr;
    };

    // Guards `state`; never held while anything else runs.
    QMutex lock;
    MutableState state;
    // Hands an action to the main thread; never waits for it to be handled.
    std::function<void(AltTabTapAction)> onAction;
};

} // namespace swivra
