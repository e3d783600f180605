#pragma once

#include "platform/EventTapHost.h"

namespace swivra {

class SimDesktop;

// The simulated session event taps: refused without the Accessibility permission or when the
// desktop refuses taps; newer taps see events first.
class SimEventTapHost final : public EventTapHost
{
public:
    explicit SimEventTapHost(SimDesktop &desktop);
    std::unique_ptr<EventTap> createSessionKeyTap(Callback callback) override;

private:
    SimDesktop &desktop;
};

} // namespace swivra
