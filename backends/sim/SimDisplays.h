/*
 * Declares the Displays implementation over a SimDesktop reference. It keeps no state of its own,
 * so the desktop must outlive it.
 */
#pragma once

#include "platform/Displays.h"

namespace swivra {

class SimDesktop;

// The simulated displays, pointer and modifier keys.
class SimDisplays final : public Displays
{
public:
    explicit SimDisplays(SimDesktop &desktop);

    QList<DisplayScreen> screens() const override;
    std::optional<DisplayScreen> mainScreen() const override;
    QPointF pointerLocation() const override;
    ModifierFlags currentModifierFlags() const override;

private:
    SimDesktop &desktop;
};

} // namespace swivra
