#pragma once

#include "platform/WindowServer.h"

namespace swivra {

class SimDesktop;

// The simulated window server: every listed window, on-screen ones front to back by layer, then
// the ones off screen.
class SimWindowServer final : public WindowServer
{
public:
    explicit SimWindowServer(SimDesktop &desktop);
    std::optional<QList<WindowServerEntry>> copyWindowList(ListOption option) const override;

private:
    SimDesktop &desktop;
};

} // namespace swivra
