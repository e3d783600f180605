#pragma once

#include "platform/LoginItem.h"

#include <optional>

namespace swivra {

class SimDesktop;

// The simulated login-item service: a status held by the desktop, changed by registering and
// unregistering, with refusals on demand.
class SimLoginItem final : public LoginItem
{
public:
    explicit SimLoginItem(SimDesktop &desktop);

    Status status() const override;
    Outcome registerService() override;
    Outcome unregisterService() override;

private:
    // A change the system refuses whatever it is; the desktop's lock is held.
    std::optional<Outcome> refusal() const;

    SimDesktop &desktop;
};

} // namespace swivra
