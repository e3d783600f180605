#pragma once

#include "platform/EventTap.h"

#include <QtGlobal>
#include <memory>

namespace swivra {

class SimDesktop;

// One tap installed on the simulated desktop; it may outlive the desktop harmlessly.
class SimEventTapHandle final : public EventTap
{
public:
    SimEventTapHandle(std::weak_ptr<SimDesktop> desktop, quint64 id);
    ~SimEventTapHandle() override;

    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

private:
    std::weak_ptr<SimDesktop> desktop;
    quint64 id = 0;
};

} // namespace swivra
