/*
 * Creates session key taps on the simulated desktop and the handles that control them. A tap stays
 * in the desktop's tap table under a fresh id until its handle is destroyed.
 */
#include "backends/sim/SimEventTapHost.h"

#include "backends/sim/SimDesktop.h"
#include "backends/sim/SimEventTapHandle.h"

namespace swivra {

SimEventTapHost::SimEventTapHost(SimDesktop &desktop)
    : desktop(desktop)
{ }

std::unique_ptr<EventTap> SimEventTapHost::createSessionKeyTap(Callback callback)
{
    if (!callback)
        return nullptr;
    QMutexLocker locker(&desktop.lock);
    // A missing Accessibility permission and the refusal flag both yield a null tap rather than an
    // error.
    if (!desktop.accessibilityGranted || desktop.eventTapsRefused)
        return nullptr;
    const quint64 id = desktop.nextId();
    // Every new tap starts enabled.
    desktop.taps[id] = SimDesktop::Tap { std::move(callback), true };
    return std::make_unique<SimEventTapHandle>(desktop.weak_from_this(), id);
}

SimEventTapHandle::SimEventTapHandle(std::weak_ptr<SimDesktop> desktop, quint64 id)
    : desktop(std::move(desktop))
    , id(id)
{ }

// The handle holds the desktop only weakly. Once the desktop is gone, destruction and setEnabled
// do nothing, and isEnabled reports false.
SimEventTapHandle::~SimEventTapHandle()
{
    if (auto owner = desktop.lock())
        owner->removeTap(id);
}

void SimEventTapHandle::setEnabled(bool enabled)
{
    if (auto owner = desktop.lock())
        owner->setTapEnabled(id, enabled);
}

bool SimEventTapHandle::isEnabled() const
{
    auto owner = desktop.lock();
    return owner && owner->isTapEnabled(id);
}

} // namespace swivra
