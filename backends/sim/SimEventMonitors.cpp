/*
 * Registers pointer and key monitors with the simulated desktop. Each call passes its handler to
 * SimDesktop::addHandler together with the member list it joins, and returns that call's
 * Subscription.
 */
#include "backends/sim/SimEventMonitors.h"

#include "backends/sim/SimDesktop.h"

namespace swivra {

SimEventMonitors::SimEventMonitors(SimDesktop &desktop)
    : desktop(desktop)
{ }

Subscription SimEventMonitors::addGlobalPointerMovedMonitor(std::function<void(const PointerEvent &)> handler)
{
    // The member pointer chooses which of the desktop's handler lists receives the handler.
    return desktop.addHandler(&SimDesktop::pointerMovedMonitors, std::move(handler));
}

Subscription SimEventMonitors::addGlobalMouseDownMonitor(std::function<void(const PointerEvent &)> handler)
{
    return desktop.addHandler(&SimDesktop::mouseDownMonitors, std::move(handler));
}

Subscription SimEventMonitors::addLocalKeyDownMonitor(std::function<KeyEventDisposition(const KeyEvent &)> handler)
{
    return desktop.addHandler(&SimDesktop::localKeyMonitors, std::move(handler));
}

} // namespace swivra
