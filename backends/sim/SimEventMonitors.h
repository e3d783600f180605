#pragma once

#include "platform/EventMonitors.h"

namespace swivra {

class SimDesktop;

// The simulated event monitors: global pointer monitors see every pointer event the desktop is
// given; local key monitors see key-downs while this process is frontmost.
class SimEventMonitors final : public EventMonitors
{
public:
    explicit SimEventMonitors(SimDesktop &desktop);

    Subscription addGlobalPointerMovedMonitor(std::function<void(const PointerEvent &)> handler) override;
    Subscription addGlobalMouseDownMonitor(std::function<void(const PointerEvent &)> handler) override;
    Subscription addLocalKeyDownMonitor(std::function<KeyEventDisposition(const KeyEvent &)> handler) override;

private:
    SimDesktop &desktop;
};

} // namespace swivra
